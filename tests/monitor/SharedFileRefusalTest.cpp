// While a recording holds the shared text file, every other file command
// that would go through it is refused with the reason, shown to the user,
// and the recording goes on with every record.

#include "MonitorFile.h"
#include "TrendFixture.h"

#include <functional>

namespace {

struct RefusalCase {
    const char* name;
    // The file the command reads or writes (made beforehand when read).
    const char* file;
    std::function<bool(const QString& fileName)> command;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedFileRefusal : public TrendFixture, public ::testing::WithParamInterface<RefusalCase> {};

} // namespace

TEST_P(SharedFileRefusal, TheCommandIsRefusedAndTheRecordingGoesOn) {
    const RefusalCase& c = GetParam();
    const TRowTable table(ParameterTable);
    // Files to read, written before the recording starts.
    ASSERT_TRUE(WriteProjectFile(table, path("project.KX-ZEN60S")));
    ASSERT_TRUE(WriteMonitorFile(path("meters.KX-ZEN60M"), TMonitorFileContent{}));
    const QString trend = record("old.KX-ZEN60O", {values(1, 2, 3, 4, 5, 6)});
    const QString target = path(QString::fromLatin1(c.file));
    const QByteArray before = readBytes(target);
    answers.clear();

    const QString recording = path("KX-ZEN60OSC.TMP");
    ASSERT_TRUE(writer.WriteTrendFileHeader(recording));
    writer.WriteTrendRecord(values(10000, 0, 0, 0, 0, 0), false);
    EXPECT_FALSE(c.command(target));
    // The project save asks about the project information first.
    ASSERT_FALSE(answers.shown().isEmpty());
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("A recording is being written to \"%1\". Switch recording off "
                             "before another file is opened.")
                  .arg(recording));
    EXPECT_EQ(answers.shown().last().kind, TMsgDlgType::mtWarning);
    EXPECT_LE(answers.shown().size(), 2);
    EXPECT_EQ(readBytes(target), before);

    // The recording is still open and takes the next record.
    EXPECT_TRUE(ProjectTextFile.isRecording());
    EXPECT_TRUE(writer.TrendFileOpen());
    writer.WriteTrendRecord(values(20000, 0, 0, 0, 0, 0), false);
    writer.CloseRecordingFile();
    answers.clear();
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(recording, records, count)) << shownTexts();
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].Values[1], 10000);
    EXPECT_EQ(records[1].Values[1], 20000);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SharedFileRefusal,
    ::testing::Values(
        RefusalCase{
            "OpenProject", "project.KX-ZEN60S",
            [](const QString& f) { return ReadProjectFile(f, TRowTable(ParameterTable), 1); }},
        RefusalCase{
            "SaveProject", "project.KX-ZEN60S",
            [](const QString& f) { return WriteProjectFile(TRowTable(ParameterTable), f); }},
        RefusalCase{
            "SaveNewProject", "new.KX-ZEN60S",
            [](const QString& f) { return WriteProjectFile(TRowTable(ParameterTable), f); }},
        RefusalCase{"OpenMonitorFile", "meters.KX-ZEN60M",
                    [](const QString& f) { return TMonitorFileReader().ReadMonitorFile(f, 1); }},
        RefusalCase{"SaveMonitorFile", "meters.KX-ZEN60M",
                    [](const QString& f) { return WriteMonitorFile(f, TMonitorFileContent{}); }},
        RefusalCase{"OpenTrendFile", "old.KX-ZEN60O",
                    [](const QString& f) {
                        int count = 0;
                        return TrendFileReader().ScanTrendFile(f, count);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });
