// Every writer of a file the user keeps, on a disk that runs full while it
// writes: under a file-size limit (EFBIG) and on a real tmpfs filled to the
// brim (ENOSPC; mounted in a mount namespace of the test's own, skipped where
// that is not allowed). Whatever the writer, every earlier file keeps every
// byte, no stray file is left, the user is told, and nothing is reported as
// saved. A recording is written as it goes: it keeps its whole records and
// ends with the last of them.

#include "FileDialogAnswers.h"
#include "FileSizeLimit.h"
#include "FrmWarranty.h"
#include "FullFileSystem.h"

#include "DeviceBuilder.h"
#include "DeviceTables.h"
#include "EventLog.h"
#include "MessageAnswers.h"
#include "MonitorFile.h"
#include "ParameterReport.h"
#include "ReportExport.h"
#include "TempSettings.h"
#include "TrendBuffer.h"
#include "TrendCsv.h"
#include "TrendFileWriter.h"
#include "TrendState.h"
#include "Trender.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

enum class Full { SizeLimit, Tmpfs };

void PrintTo(Full full, std::ostream* os) {
    *os << (full == Full::SizeLimit ? "SizeLimit" : "Tmpfs");
}

// An earlier file of the size the trouble was first seen with.
QByteArray earlierBytes() {
    QByteArray bytes;
    for (int n = 0; bytes.size() < 6012; ++n)
        bytes += "earlier line " + QByteArray::number(n) + "\r\n";
    return bytes.left(6012);
}

QByteArray readBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// What a writer case has at hand.
struct WriterContext {
    QString folder;  // the folder that runs full
    QString scratch; // a folder with room (the temporary folder of a save)
    QString target;  // the file the writer writes, holding an earlier one
    MessageAnswers* answers = nullptr;
    FileDialogAnswers* dialogs = nullptr;
    std::function<void()> afterCheck; // a case's own checks, after the write
};

struct WriterCase {
    std::string name;
    const char* target; // file name in the folder ("" for the recording file)
    qint64 room;        // bytes the writer finds
    const char* told;   // the message the user sees
    // Prepared with room to spare; nothing is limited yet.
    std::function<void(WriterContext&)> prepare;
    // Writes; true when the program reports the file saved.
    std::function<bool(WriterContext&)> write;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

// Six channels on the first six signals of the table.
TrendChannelSetup sixChannels() {
    TrendChannelSetup channels;
    // Channel n on signal row n + 1.
    for (int n = 1; n <= TrendChannelCount; ++n) {
        channels.Signal[n] = n + 1;
        channels.SignalText[n] = SignalTable[n + 1]->Title;
        channels.Maximum[n] = 1000000;
        channels.Units[n] = QStringLiteral("A");
    }
    return channels;
}

TrendValues sample(int k) {
    return {k * 10000, k * 200, -k, 0, 5000, 10000};
}

// A recording of about `bytes` bytes in the temporary folder, as Save finds it.
void leaveRecording(qint64 bytes) {
    QByteArray recording = "[FILE INFO]\r\n";
    for (int k = 0; recording.size() < bytes; ++k)
        recording += "S1=" + QByteArray::number(k).rightJustified(8, ' ') +
                     ";S2=    0.00;S3=    0.00;S4=    0.00;S5=    0.00;S6=    0.00;TM=12:00:00:000;"
                     "\r\n";
    ASSERT_TRUE(writeBytes(TTrender::RecordingFileName(), recording));
}

// Save of a recording under the user's name, over the earlier file.
bool saveRecording(WriterContext& c) {
    const QByteArray recording = readBytes(TTrender::RecordingFileName());
    TTrender form;
    c.dialogs->push(c.target);
    RecordingFileExists = 1;
    UnsavedRecording = 1;
    c.answers->push(mrYes); // "... already exists! Do you want to replace it?"
    const bool saved = form.SaveRecording();
    c.afterCheck = [recording] {
        EXPECT_EQ(UnsavedRecording, 1) << "the recording must stay unsaved";
        EXPECT_EQ(readBytes(TTrender::RecordingFileName()), recording);
    };
    return saved;
}

// The recording file itself, record by record, until the disk is full.
bool recordUntilFull(WriterContext& c) {
    TrendFileWriter writer;
    writer.channels = sixChannels();
    const QString file = TTrender::RecordingFileName();
    RecordingOn = 1;
    TrendStopRequested = false;
    if (writer.WriteTrendFileHeader(file)) {
        for (int k = 0; k < 2000 && !TrendStopRequested; ++k)
            writer.WriteTrendRecord(sample(k), false);
        writer.CloseRecordingFile();
    }
    c.afterCheck = [file] {
        EXPECT_EQ(RecordingOn, 0) << "recording must be switched off";
        // What the file holds is whole records, in order, ending with a line
        // end; a head that did not fit leaves no file.
        if (!QFile::exists(file))
            return;
        const QByteArray bytes = readBytes(file);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = bytes.split('\n');
        int k = 0;
        for (const QByteArray& line : lines) {
            if (!line.contains("TM="))
                continue;
            EXPECT_EQ(line.size(), 89) << line.constData(); // 88 characters and CR
            EXPECT_TRUE(
                line.startsWith("S1=" + QByteArray::number(k).rightJustified(5, ' ') + ".00;"))
                << line.constData();
            ++k;
        }
    };
    return !TrendStopRequested && RecordingOn == 1;
}

std::vector<WriterCase> writerCases() {
    std::vector<WriterCase> cases = {
        {"RecordingFile", "", 8192, "TREND RECORDER DATA FILE ERROR!",
         [](WriterContext& c) { TempFolder = c.folder; }, recordUntilFull},
        {"SaveRecording5KB", "saved.KX-ZEN60O", 4096, "Error saving Trend Recorder file!",
         [](WriterContext& c) {
             TempFolder = c.scratch;
             leaveRecording(5000);
         },
         saveRecording},
        {"SaveRecording200KB", "saved.KX-ZEN60O", 4096, "Error saving Trend Recorder file!",
         [](WriterContext& c) {
             TempFolder = c.scratch;
             leaveRecording(200000);
         },
         saveRecording},
        {"TrendCsv",
         "samples.CSV",
         4096,
         "TREND RECORDER DATA FILE ERROR!",
         {},
         [](WriterContext& c) {
             auto buffer = std::make_unique<TrendSampleBuffer>();
             for (int k = 0; k < 500; ++k)
                 buffer->StoreSample(sample(k), 45000.5 + k / 86400.0);
             NumberedArray<QString, TrendChannelCount> texts;
             texts.fill(QStringLiteral("Signal"));
             return ExportTrendCsv(c.target, *buffer, texts);
         }},
        {"MonitorFile",
         "meters.KX-ZEN60M",
         64,
         "FILE ERROR!",
         {},
         [](WriterContext& c) { return WriteMonitorFile(c.target, TMonitorFileContent{}); }},
    };
    for (const TReportFormatInfo& info : ReportFormats()) {
        const TReportFormat format = info.format;
        cases.push_back(
            {"Report" + info.button.toStdString(), "", 2048,
             "An error occurred during export of the report !",
             [format](WriterContext& c) {
                 c.target = ReportExportFileName(format, QDir(c.folder).filePath("report"));
             },
             [format](WriterContext& c) {
                 return ExportReport(CurrentParameterReport(prmProgram, {}), format, c.target);
             }});
    }
    for (const char* button : {"bibPdf", "bibRtf"}) {
        const bool pdf = QByteArray(button) == "bibPdf";
        cases.push_back(
            {pdf ? "WarrantyPdf" : "WarrantyRtf",
             pdf ? "warranty.pdf" : "warranty.rtf",
             1024,
             "An error occurred during export of the report !",
             {},
             [button](WriterContext& c) {
                 TfrmWarranty form;
                 form.show();
                 form.FormShow();
                 QScrollBar* bar = form.scbScrl->verticalScrollBar();
                 bar->setValue(bar->maximum());
                 QPushButton* output = form.findChild<QPushButton*>(QString::fromLatin1(button));
                 EXPECT_TRUE(QTest::qWaitFor([&] { return output->isEnabled(); }, 20000));
                 form.findChild<QLineEdit*>(QStringLiteral("S1F2"))->setText("ZEN60-A");
                 form.findChild<QLineEdit*>(QStringLiteral("S1F3"))->setText("SN4711");
                 c.dialogs->push(c.target);
                 output->click();
                 return form.result() == QDialog::Accepted;
             }});
    }
    // The event log's writer; what its window tells the user is the event
    // history's, so here the reason it gives stands for it.
    cases.push_back({"EventLog", "events.KX-ZEN60Log", 1024, "", {}, [](WriterContext& c) {
                         QStringList lines = NewEventLog();
                         for (int n = 0; n < 200; ++n)
                             lines
                                 << QStringLiteral("[Dec. 31 at 3:30 PM] Event %1 recorded").arg(n);
                         QString why;
                         const bool saved = WriteEventLogFile(c.target, lines, &why);
                         c.afterCheck = [why] { EXPECT_FALSE(why.isEmpty()); };
                         return saved;
                     }});
    return cases;
}

class WriterOnAFullDisk : public ::testing::TestWithParam<std::tuple<WriterCase, Full>> {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        InitializeTrendState();
        ASSERT_TRUE(scratch.isValid());
        m_oldTemp = TempFolder;
    }
    void TearDown() override { TempFolder = m_oldTemp; }

    // The folder's files and their bytes, the tmpfs filler left out.
    static QMap<QString, QByteArray> contents(const QString& folder) {
        QMap<QString, QByteArray> files;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            if (name != FullFileSystem::FillerName)
                files.insert(name, readBytes(dir.filePath(name)));
        return files;
    }

    TempSettings settings;
    MessageAnswers answers;
    FileDialogAnswers dialogs;
    QTemporaryDir scratch;

private:
    QString m_oldTemp;
};

TEST_P(WriterOnAFullDisk, KeepsEveryEarlierFileAndTellsTheUser) {
    const WriterCase& c = std::get<0>(GetParam());
    const Full full = std::get<1>(GetParam());

    QTemporaryDir plain;
    std::unique_ptr<FullFileSystem> tmpfs;
    if (full == Full::Tmpfs) {
        tmpfs = std::make_unique<FullFileSystem>(1 << 20);
        if (!tmpfs->active())
            GTEST_SKIP() << tmpfs->why().toStdString()
                         << " (the file-size limit case stands in for a full disk)";
    }
    WriterContext context;
    context.folder = tmpfs ? tmpfs->path() : plain.path();
    context.scratch = scratch.path();
    context.answers = &answers;
    context.dialogs = &dialogs;
    if (*c.target)
        context.target = QDir(context.folder).filePath(QString::fromLatin1(c.target));
    if (c.prepare) {
        ASSERT_NO_FATAL_FAILURE(c.prepare(context));
    }

    // Earlier files: one under the name the writer writes, and a saved
    // recording beside it.
    if (!context.target.isEmpty()) {
        ASSERT_TRUE(writeBytes(context.target, earlierBytes()));
    }
    ASSERT_TRUE(writeBytes(QDir(context.folder).filePath("kept.KX-ZEN60O"), earlierBytes()));
    const QMap<QString, QByteArray> before = contents(context.folder);

    bool saved = true;
    if (tmpfs) {
        ASSERT_TRUE(tmpfs->fill(c.room));
        saved = c.write(context);
    } else {
        FileSizeLimit limit(static_cast<rlim_t>(c.room));
        if (!limit.active())
            GTEST_SKIP() << "the file size limit cannot be set here";
        saved = c.write(context);
    }

    EXPECT_FALSE(saved) << "reported as saved";
    if (*c.told) {
        EXPECT_TRUE(answers.texts().contains(QString::fromLatin1(c.told)))
            << answers.texts().join(" | ").toStdString();
    }
    QMap<QString, QByteArray> after = contents(context.folder);
    // The recording file is the one file a writer may leave: it is written as
    // it goes.
    after.remove(QStringLiteral("KX-ZEN60OSC.TMP"));
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
    if (context.afterCheck)
        context.afterCheck();
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterOnAFullDisk,
                         ::testing::Combine(::testing::ValuesIn(writerCases()),
                                            ::testing::Values(Full::SizeLimit, Full::Tmpfs)),
                         [](const ::testing::TestParamInfo<std::tuple<WriterCase, Full>>& info) {
                             return std::get<0>(info.param).name +
                                    (std::get<1>(info.param) == Full::SizeLimit ? "_SizeLimit"
                                                                                : "_Tmpfs");
                         });

} // namespace
