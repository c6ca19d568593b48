// A recording that a test kills: writes the temporary recording file through
// the program's record writer, one record of demo values at a time, and says
// on its output how many records it has written, until it is killed.
// Usage: trend_recording_child <recording file>

#include "DemoValues.h"
#include "DeviceBuilder.h"
#include "DeviceTables.h"
#include "RowTable.h"
#include "TrendFileWriter.h"
#include "TrendState.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    InitializeDeviceDescription();
    InitializeTrendState();
    TrendFileWriter writer;
    // Channel n on signal row n + 1.
    for (int n = 1; n <= TrendChannelCount; ++n) {
        writer.channels.Signal[n] = n + 1;
        writer.channels.SignalText[n] = SignalTable[n + 1]->Title;
        writer.channels.Maximum[n] = 1000000;
    }
    if (!writer.WriteTrendFileHeader(QString::fromLocal8Bit(argv[1])))
        return 1;
    for (int record = 1; !TrendStopRequested; ++record) {
        TrendValues values{};
        // Channel 1 counts the records; the others carry demo values.
        values[1] = static_cast<Fixed4>(record) * 10000;
        const TRowTable table(SignalTable);
        for (int n = 2; n <= TrendChannelCount; ++n) {
            SimulateSignalValue(table, n + 1);
            values[n] = table.Row(n + 1)->Value_Index[7];
        }
        writer.WriteTrendRecord(values, false);
        std::printf("%d\n", record);
        std::fflush(stdout);
        QThread::usleep(200);
    }
    return 1;
}
