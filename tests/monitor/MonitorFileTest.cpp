// The monitor setup file: its 34 lines, the reader's line grammar and
// messages, and the panel's save and open commands.

#include "MonitorFile.h"
#include "CtrlSel.h"
#include "FileDialogAnswers.h"
#include "FileDrive.h"
#include "FileSizeLimit.h"
#include "MoniOfflineFixture.h"
#include "RowTable.h"
#include "StripChart.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString Stator1 = QStringLiteral("Stator 1 Temperature");
const QString UnitTemp = QStringLiteral("Unit Temperature");
const QString Analog1 = QStringLiteral("Analog Input 1");

// Shows the offline panel with the file date fixed, and answers every file dialog from `saveAs` or
// `openName`.
class MonitorFileTest : public MoniOfflineTest {
protected:
    void SetUp() override {
        MoniOfflineTest::SetUp();
        // A fixed date keeps the DATE line stable through `FileDateText`.
        SetFileDateSource([] { return QDate(2026, 3, 9); });
        show();
    }
    void TearDown() override {
        // Restores the default date source.
        SetFileDateSource({});
        MoniOfflineTest::TearDown();
    }
    void choose(int n, const QString& title) {
        ASSERT_TRUE(SelectCxComboTag(moni->MonSig[n], SignalRow(title)));
    }
    // Writes the lines as the panel would: CRLF between lines and after the last one, encoded as
    // Windows-1252. The default name has the panel's extension.
    QString write(const QStringList& lines, const char* name = "m.KX-ZEN60M") {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeWindows1252(lines.join("\r\n") + "\r\n"));
        return path;
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir folder;
    QString saveAs;
    QString openName;
    QStringList asked;
    // Records each request as title, '|', then filter followed by file name. A save dialog returns
    // `saveAs`; any other dialog returns `openName`.
    FileDialogAnswers dialogs{[this](const TFileDialogRequest& request) {
        asked << request.title + QLatin1Char('|') + request.filter + request.fileName;
        return request.kind == TFileDialogRequest::Kind::Save ? saveAs : openName;
    }};
};

TEST_F(MonitorFileTest, LinesMatchTheLayoutLineByLine) {
    TMonitorFileContent content;
    // Texts and rows are given separately. Row 1 and an unknown row (99999) are both saved as
    // `NotUsd`, while the Signal text line keeps whatever text was passed ("x").
    content.SignalText = {"Stator 1 Temperature", "NOT USED", "Unit Temperature", "x"};
    content.NodeText = {"No Network", "Node 001", "Node 017", "No Network"};
    content.Signal = {SignalRow(Stator1), 1, SignalRow(UnitTemp), 99999};
    // Node indexes and meter types are right-aligned in width two, so 0 becomes " 0", 12 stays
    // "12" and -1 becomes "-1".
    content.NodeIndex = {0, 1, 12, -1};
    content.MeterType = {2, 0, 1, 4};
    const QStringList expected = {
        "[FILE INFO]",
        "",
        "FILE TYPE  : KX-ZEN60 Series ZOLAN FILE 2.9.0.4",
        "DATE       : " + FileDateText(),
        "",
        "Signal 1 : Stator 1 Temperature",
        "Signal 2 : NOT USED",
        "Signal 3 : Unit Temperature",
        "Signal 4 : x",
        "",
        "Node 1 : No Network",
        "Node 2 : Node 001",
        "Node 3 : Node 017",
        "Node 4 : No Network",
        "",
        "[KX-ZEN60 TYPE]",
        "",
        GetModelText(ModelNumber),
        "",
        "[FLASH NO.]",
        "",
        QString::number(FlashNumber),
        "",
        "[MONITOR SIGNALS KX-ZEN60]",
        "",
        "S1=Sta1Tmp;S2=NotUsd;S3=" + MonitorSignalSaveId(SignalRow(UnitTemp)) + ";S4=NotUsd;",
        "",
        "[MONITOR NETWORK NODES]",
        "",
        "N1= 0;N2= 1;N3=12;N4=-1;",
        "",
        "[METER TYPE SETUP]",
        "",
        "M1= 2;M2= 0;M3= 1;M4= 4;",
    };
    EXPECT_EQ(MonitorFileLines(content), expected);
    // Four parts of six characters each ("M1= 2;") make 24, so the line carries no trailing
    // blanks.
    EXPECT_EQ(expected.last().size(), 24);

    const QString path = folder.filePath("layout.KX-ZEN60M");
    // The file must hold exactly these lines, each ended by CRLF, in Windows-1252.
    ASSERT_TRUE(WriteMonitorFile(path, content));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), EncodeWindows1252(expected.join("\r\n") + "\r\n"));
}

// Saving and then opening restores the signals and meter types. Node choices are written to the
// file but never applied from it.
TEST_F(MonitorFileTest, SaveThenOpenGivesBackSignalsAndTypesButNotNodes) {
    choose(1, Stator1);
    choose(2, UnitTemp);
    choose(4, Analog1);
    // Index 0 is a placeholder so that the array is indexed by meter number 1..4.
    const std::array<int, 5> types = {0, mtStripChart, mtLinearGauge, mtLedDisplay, mtSlidingScale};
    for (int n = 1; n <= 4; ++n)
        MeterType[n] = types[n];
    saveAs = folder.filePath("panel.KX-ZEN60M");
    moni->SaveFile->click();
    ASSERT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    ASSERT_EQ(asked.size(), 1);
    // The save dialog is asked once and offered the default name, not the panel's current path.
    EXPECT_EQ(asked[0], MonitorSaveTitle + "|" + MonitorFileFilter + MonitorFileDefaultName);

    // Another panel state, then the file again.
    for (int n = 1; n <= 4; ++n) {
        // Clears every signal and type so the open has to restore them.
        moni->MonSig[n]->setCurrentIndex(0);
        MeterType[n] = mtAngularGauge;
        moni->ShowMeterType(n);
    }
    // Changes meter 2's node list after saving; opening must leave this choice alone.
    moni->Node[2]->addItem("Node 009");
    moni->Node[2]->setCurrentIndex(1);
    openName = saveAs;
    moni->OpenFile->click();
    ASSERT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    EXPECT_EQ(moni->GetNum(1), SignalRow(Stator1));
    EXPECT_EQ(moni->GetNum(2), SignalRow(UnitTemp));
    // Meter 3 had no signal chosen when saved, so it stays at index 0.
    EXPECT_EQ(moni->MonSig[3]->currentIndex(), 0);
    EXPECT_EQ(moni->GetNum(4), SignalRow(Analog1));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(MeterType[n], types[n]) << "meter " << n;
    // Applied types are also shown: meter 1's chart is visible.
    EXPECT_TRUE(moni->CHART[1]->isVisibleTo(moni.get()));
    EXPECT_EQ(stored("MONITORMTR2"), "4") << "applied types are stored";
    EXPECT_EQ(moni->Node[2]->currentIndex(), 1) << "nodes are not applied";
}

// A wrong extension draws a warning, acknowledged with OK. The file is then saved under the
// panel's extension, and the given path is never created.
TEST_F(MonitorFileTest, WrongExtensionWarnsAndIsReplaced) {
    saveAs = folder.filePath("setup.txt");
    answers.push(mrOk);
    moni->SaveFile->click();
    ASSERT_EQ(answers.texts(), QStringList{MonitorExtensionText});
    EXPECT_TRUE(QFile::exists(folder.filePath("setup.KX-ZEN60M")));
    EXPECT_FALSE(QFile::exists(saveAs));

    // A different case is a different extension too.
    answers.clear();
    // The extension check is case-sensitive, so a lower-case extension is also replaced.
    saveAs = folder.filePath("other.kx-zen60m");
    moni->SaveFile->click();
    EXPECT_EQ(answers.texts(), QStringList{MonitorExtensionText});
    EXPECT_TRUE(QFile::exists(folder.filePath("other.KX-ZEN60M")));
}

// An existing file prompts the panel's own question. Answering No leaves the old content in place.
TEST_F(MonitorFileTest, ReplacingAnExistingFileIsAskedAndNoKeepsIt) {
    saveAs = write({"old"}, "keep.KX-ZEN60M");
    answers.push(mrNo);
    moni->SaveFile->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastText(), saveAs + " already exists!\rDo you want to replace it?");
    // That question is the only one: the dialog does not ask as well.
    ASSERT_EQ(dialogs.requests().size(), 1);
    // The dialog request must not ask to replace as well, so the user is asked once.
    EXPECT_FALSE(DialogAsksToReplace(dialogs.requests()[0]));
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old\r\n");
}

// The queued Yes replaces the file. The size limit then makes the write fail, which reports "FILE
// ERROR!" and must leave the old content untouched.
TEST_F(MonitorFileTest, AFullDiskReportsFileErrorAndLeavesTheOldFile) {
    saveAs = write({"old"}, "full.KX-ZEN60M");
    answers.push(mrYes);
    {
        // The limit applies only inside these braces and is lifted when `limit` goes out of scope.
        FileSizeLimit limit(64);
        moni->SaveFile->click();
    }
    EXPECT_EQ(answers.lastText(), "FILE ERROR!");
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old\r\n");
}

// A file whose last line lacks its line end is asked about. Answering No leaves meter 1 at index 0
// instead of the saved signal.
TEST_F(MonitorFileTest, AFileCutShortIsAskedAboutAndNoAppliesNothing) {
    choose(1, Stator1);
    saveAs = folder.filePath("cut.KX-ZEN60M");
    moni->SaveFile->click();
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    // The last two bytes are the CRLF after the meter-type line.
    ASSERT_TRUE(file.resize(whole.size() - 2)); // "M4= 0;" without its line end
    file.close();
    moni->MonSig[1]->setCurrentIndex(0);
    openName = saveAs;
    answers.push(mrNo);
    moni->OpenFile->click();
    ASSERT_EQ(answers.texts(), QStringList{CutFileQuestion});
    EXPECT_EQ(moni->MonSig[1]->currentIndex(), 0);
}

// ---------------------------------------------------------------- reader

// A file of the standard layout with its signal and meter-type lines
// replaced; sections can be reordered by the cases that need it.
QStringList standardFile(const QString& signalLine, const QString& typeLine) {
    return {"[FILE INFO]",
            "",
            "[KX-ZEN60 TYPE]",
            "",
            GetModelText(ModelNumber),
            "",
            "[FLASH NO.]",
            "",
            "202",
            "",
            "[MONITOR SIGNALS KX-ZEN60]",
            "",
            signalLine,
            "",
            "[MONITOR NETWORK NODES]",
            "",
            "N1= 3;N2=nonsense",
            "",
            "[METER TYPE SETUP]",
            "",
            typeLine};
}

struct ReaderCase {
    const char* name;
    std::function<QStringList()> lines;
    bool read;                       // ReadMonitorFile's result
    QStringList messages;            // the boxes shown, in order
    // Indexed by meter (index 0 unused). Kept (nullptr) means the meter must still hold `StartRow`
    // after the read.
    std::array<const char*, 5> rows; // titles of MonitorFileSignals after the read
    bool typesSeen;
    // Whole numbers; the check multiplies each by `Fixed4One` because the reader stores Fixed4
    // values.
    std::array<int, 5> types; // whole meter types when seen
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

// A meter whose signal the read leaves at the start value (row 5, which no
// case names).
constexpr const char* Kept = nullptr;
constexpr int StartRow = 5;

class MonitorFileReading : public MoniOfflineTest,
                           public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(MonitorFileReading, TakesTheLinesAndReportsAsTheGrammarSays) {
    const ReaderCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath("r.KX-ZEN60M");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeWindows1252(c.lines().join("\r\n") + "\r\n"));
    file.close();
    // Presets every meter to `StartRow` so the check can tell which meters the read changed.
    MonitorFileSignals = {StartRow, StartRow, StartRow, StartRow};
    TMonitorFileReader reader;
    EXPECT_EQ(reader.ReadMonitorFile(path, 0), c.read);
    EXPECT_EQ(answers.texts(), c.messages);
    for (int n = 1; n <= 4; ++n) {
        const int expected = c.rows[n] ? SignalRow(QLatin1String(c.rows[n])) : StartRow;
        EXPECT_EQ(MonitorFileSignals[n], expected) << "meter " << n;
    }
    EXPECT_EQ(reader.MeterTypesSeen(), c.typesSeen);
    // The types are compared only when the reader reports seeing the meter-type line.
    if (c.typesSeen) {
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(MonitorFileMeterTypes[n], c.types[n] * Fixed4One) << "meter " << n;
    }
}

const QString Valid = "M1= 0;M2= 0;M3= 0;M4= 0;";

INSTANTIATE_TEST_SUITE_P(
    Grammar, MonitorFileReading,
    ::testing::Values(
        ReaderCase{"TwoPartsTakeTheirMetersCaseIgnored",
                   [] { return standardFile("S1=Sta1Tmp;s2=notusd;", Valid); },
                   true,
                   {},
                   {nullptr, "Stator 1 Temperature", "NOT USED", Kept, Kept},
                   true,
                   {0, 0, 0, 0, 0}},
        ReaderCase{"UnknownIdentifierKeepsTheEarlierRow",
                   [] { return standardFile("S1=NoSuchSignal;S3=7;S4=xy", Valid); },
                   true,
                   {},
                   {nullptr, Kept, Kept, Kept, Kept},
                   true,
                   {0, 0, 0, 0, 0}},
        ReaderCase{"PartNumberedFiveIsAFaultyLine",
                   [] { return standardFile("S1=Sta1Tmp;S5=Sta2Tmp;", Valid); },
                   false,
                   {"Error in line : 13 !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"PartWithTwoEqualsIsAFaultyLine",
                   [] { return standardFile("S1=Sta1Tmp=x;", Valid); },
                   false,
                   {"Error in line : 13 !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"PartNotStartingWithSIsAFaultyLine",
                   [] { return standardFile("X1=Sta1Tmp;", Valid); },
                   false,
                   {"Error in line : 13 !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"MeterTypesInWidthTwo",
                   [] { return standardFile("S1=Sta1Tmp;", "m1= 2;M2= 0;M3= 1;M4= 4;"); },
                   true,
                   {},
                   {nullptr, "Stator 1 Temperature", Kept, Kept, Kept},
                   true,
                   {0, 2, 0, 1, 4}},
        ReaderCase{"MeterTypesWithoutBlanksAreIgnored",
                   [] { return standardFile("S1=Sta1Tmp;", "M1=2;M2=0;M3=1;M4=4;"); },
                   true,
                   {},
                   {nullptr, "Stator 1 Temperature", Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"MeterTypeLineOutOfOrderIsFaulty",
                   [] { return standardFile("S1=Sta1Tmp;", "M1= 2;M3= 0;M2= 1;M4= 4;"); },
                   false,
                   {"Error in line : 21 !"},
                   {nullptr, "Stator 1 Temperature", Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"SignalsBeforeFlashAndTypeNameBoth",
                   [] {
                       // Signals before both sections give two messages, the flash message first,
                       // and the read fails.
                       return QStringList{"[MONITOR SIGNALS KX-ZEN60]", "S1=Sta1Tmp;",
                                          "[FLASH NO.]", "202"};
                   },
                   false,
                   {"Flash number Information must be set before parameter section !, file "
                    "transfer aborted !",
                    "KX-ZEN60 TYPE Information must be set before parameter section !, file "
                    "transfer aborted !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"NeitherTypeNorSignalsReportsTheTypeOnly",
                   [] {
                       // With neither the type section nor signals, only the missing-type message
                       // is shown.
                       return QStringList{"[FILE INFO]", "", "DATE : today"};
                   },
                   false,
                   {"KX-ZEN60 TYPE INFORMATION MISSING !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"NoSignalLine",
                   [] {
                       // An empty signal line reports missing signals (the message starts with a
                       // blank). The types after it are still read.
                       QStringList l = standardFile("", Valid);
                       return l;
                   },
                   false,
                   {" SIGNAL INFORMATION MISSING !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   true,
                   {0, 0, 0, 0, 0}},
        ReaderCase{"UnknownModel",
                   [] {
                       QStringList l = standardFile("S1=Sta1Tmp;", Valid);
                       l[4] = "KX-ZEN99";
                       return l;
                   },
                   false,
                   {"KX-ZEN60 TYPE line Error, file transfer aborted !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}},
        ReaderCase{"FirmwareLineTooLong",
                   [] {
                       QStringList l = standardFile("S1=Sta1Tmp;", Valid);
                       l[8] = "1234 567";
                       return l;
                   },
                   false,
                   {"FLASH NO. line Error, file transfer aborted !"},
                   {nullptr, Kept, Kept, Kept, Kept},
                   false,
                   {}}));

// The file values 9, -1 and 12 are ignored and 3 is taken, as `mtStripChart`. Meter 1 keeps its
// type and nothing is stored for it, and the signal is applied regardless.
TEST_F(MonitorFileTest, TypesOutsideTheFiveAreNotTakenFromAFile) {
    openName = write(standardFile("S1=Sta1Tmp;", "M1= 9;M2=-1;M3= 3;M4=12;"));
    MeterType[1] = mtLinearGauge;
    moni->OpenFile->click();
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    EXPECT_EQ(MeterType[1], mtLinearGauge);
    EXPECT_EQ(MeterType[3], mtStripChart);
    EXPECT_EQ(stored("MONITORMTR1"), "<none>") << "nothing stored for a type it does not have";
    EXPECT_EQ(stored("MONITORMTR3"), "3");
    EXPECT_EQ(moni->GetNum(1), SignalRow(Stator1));
}

TEST_F(MonitorFileTest, AFaultyFileAppliesNothing) {
    openName = write(standardFile("S1=Sta1Tmp;", "M1= 2;M2= 0;M3= 1;M5= 4;"));
    answers.push(mrCancel);
    moni->OpenFile->click();
    EXPECT_EQ(answers.texts(), QStringList{"Error in line : 21 !"});
    EXPECT_EQ(moni->MonSig[1]->currentIndex(), 0);
    EXPECT_EQ(MeterType[1], mtAngularGauge);
}

} // namespace
