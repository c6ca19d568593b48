#pragma once
// Trend files in a temporary folder: the device description built afresh, the
// US locale (short date "3/5/24", time separator ":"), a fixed file date and
// a clock the test moves, fresh recorder flags, and every message box answered
// and recorded.

#include "DeviceBuilder.h"
#include "FileDrive.h"
#include "MessageAnswers.h"
#include "TempSettings.h"
#include "TrendFileReader.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TrendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        InitializeDeviceDescription();
        ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
        LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
        ModelNumber = ModelList[1]->InvNum.Maximum;
        FlashNumber = 136;
        SetFileDateSource([this] { return clock.date(); });
        InitializeTrendState();
        for (INFO_REC& info : ProjectInfo)
            info.LINE.clear();
        clock = QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9, 250));
        writer.hooks.now = [this] { return clock; };
        writer.channels = sampleChannels();
    }
    void TearDown() override {
        ProjectTextFile.cancel();
        ProjectTextFile.close();
        SetFileDateSource({});
        LocaleFormat = QLocale::c();
    }

    // Six channels on six temperature and current signals, with ranges and
    // units ("°C" is one byte in the file).
    static TrendChannelSetup sampleChannels() {
        TrendChannelSetup channels;
        const NumberedArray<const char*, TrendChannelCount> ids{"HotStaTmp",  "Sta1Tmp", "Sta2Tmp",
                                                                "DifCurPhsA", "AmbTmp",  "Rly1Sta"};
        for (int n = 1; n <= TrendChannelCount; ++n) {
            channels.Signal[n] = signalRow(QLatin1String(ids[n]));
            channels.SignalText[n] = SignalTable[channels.Signal[n]]->Title;
            channels.Minimum[n] = IntToFixed4(-10 * (n - 1));
            channels.Maximum[n] = IntToFixed4(240) + 2500 * (n - 1); // .25 steps
            channels.Units[n] = n == 4 ? QStringLiteral("A") : QString::fromUtf8("°C");
        }
        return channels;
    }

    // The signal row with the save identifier; fails the test when none.
    static int signalRow(const QString& saveId) {
        for (int row = 1; row <= SignalCount; ++row)
            if (SignalTable[row]->SaveId == saveId)
                return row;
        ADD_FAILURE() << "no signal " << saveId.toStdString();
        return 0;
    }

    // The texts of the message boxes shown, joined by " | ".
    std::string shownTexts() const { return answers.texts().join(" | ").toStdString(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString fileName = path(name);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return fileName;
    }

    static QByteArray readBytes(const QString& fileName) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    // Records a file of the given samples, the clock moving by step between
    // records.
    QString record(const QString& name, const std::vector<TrendValues>& samples,
                   qint64 stepMs = 100) {
        const QString fileName = path(name);
        EXPECT_TRUE(writer.WriteTrendFileHeader(fileName));
        for (const TrendValues& sample : samples) {
            writer.WriteTrendRecord(sample, false);
            clock = clock.addMSecs(stepMs);
        }
        writer.CloseRecordingFile();
        return fileName;
    }

    // Both reading passes; the records of the second.
    bool load(const QString& fileName, std::vector<TrendRecord>& records, int& count) {
        records.clear();
        if (!reader.ScanTrendFile(fileName, count))
            return false;
        return reader.ReadTrendRecords(fileName,
                                       [&](const TrendRecord& r) { records.push_back(r); });
    }

    QTemporaryDir dir;
    TempSettings settings;
    MessageAnswers answers;
    QDateTime clock;
    TrendFileWriter writer;
    TrendFileReader reader;
};

// The lines of a file's bytes, split at CR LF; false when a line ends
// otherwise.
inline bool splitCrLf(const QByteArray& bytes, QList<QByteArray>& lines) {
    lines.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n')
            return false;
        if (bytes.at(i) != '\r')
            continue;
        if (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n')
            return false;
        lines << bytes.mid(start, i - start);
        start = i + 2;
        ++i;
    }
    return start == bytes.size();
}

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline TrendValues values(qint64 a, qint64 b, qint64 c, qint64 d, qint64 e, qint64 f) {
    return {a, b, c, d, e, f};
}
