#pragma once
// The 50,000-record trend file the playback benchmarks load: six temperature
// channels on 0..200 °C, a record every 100 ms, written as the recorder
// writes its files for the firmware and model in use.

#include "DeviceState.h"
#include "TextFile.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"

#include <QFile>

inline constexpr int BenchTrendRecords = 50000;

inline int BenchSignalRow(const char* saveId) {
    for (int row = 1; row <= SignalCount; ++row)
        if (SignalTable[row]->SaveId == QLatin1String(saveId))
            return row;
    return 0;
}

inline bool WriteBenchTrendFile(const QString& fileName) {
    TrendChannelSetup channels;
    const NumberedArray<const char*, TrendChannelCount> ids{"HotStaTmp", "Sta1Tmp", "Sta2Tmp",
                                                            "Sta3Tmp",   "AmbTmp",  "Sta4Tmp"};
    for (int n = 1; n <= TrendChannelCount; ++n) {
        channels.Signal[n] = BenchSignalRow(ids[n]);
        channels.Maximum[n] = IntToFixed4(200);
        channels.Units[n] = QStringLiteral("C");
    }
    QStringList lines = TrendHeaderLines(channels);
    lines += TrendScalingLines(channels);
    const QDateTime start(QDate(2024, 3, 5), QTime(8, 0));
    for (int r = 0; r < BenchTrendRecords; ++r) {
        TrendValues v{};
        for (int n = 1; n <= TrendChannelCount; ++n)
            v[n] = IntToFixed4(100 + (r * (n + 2)) % 90);
        lines << TrendDataLine(
            v, TrendTimeText(ToTrendDateTime(start.addMSecs(r * 100LL)), QLatin1Char(':')));
    }
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) &&
           file.write(
               EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) > 0;
}
