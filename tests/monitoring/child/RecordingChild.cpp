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
    for (int k = 0; k < TrendChannelCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        writer.channels.Signal[i] = k + 2;
        writer.channels.SignalText[i] = SignalTable[k + 2]->Title;
        writer.channels.Maximum[i] = 1000000;
    }
    if (!writer.WriteTrendFileHeader(QString::fromLocal8Bit(argv[1])))
        return 1;
    for (int n = 1; !TrendStopRequested; ++n) {
        TrendValues values{};
        // Channel 1 counts the records; the others carry demo values.
        values[0] = static_cast<Fixed4>(n) * 10000;
        const TRowTable table(SignalTable);
        for (int k = 1; k < TrendChannelCount; ++k) {
            SimulateSignalValue(table, k + 2);
            values[static_cast<std::size_t>(k)] = table.Row(k + 2)->Value_Index[7];
        }
        writer.WriteTrendRecord(values, false);
        std::printf("%d\n", n);
        std::fflush(stdout);
        QThread::usleep(200);
    }
    return 1;
}
