// The event log's files without the window: the working copy's place, a new
// log's lines, reading and writing (Windows-1252 while it fits, else UTF-8
// with a byte-order mark; CR LF; whole or nothing), event lines of other
// languages, byte-order marks after the one that tells UTF-8, files that are
// no event log, keeping an unread working copy aside, the name a save writes,
// the proposed name and the printed pages.

#include "EventLog.h"

#include "DeviceState.h"
#include "EventHistory.h"
#include "EventRecord.h"
#include "FileDrive.h"
#include "FileSizeLimit.h"
#include "TempSettings.h"
#include "TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class EventLogFiles : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
        SetFileDateSource([] { return QDate(2024, 3, 5); });
        ProjectFileName.clear();
        ProjectName.clear();
    }
    void TearDown() override {
        SetFileDateSource({});
        ProjectFileName.clear();
        ProjectName.clear();
        EventLogReadLimit = EventLogMaxBytes;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    TempSettings settings;
    QTemporaryDir dir;
};

TEST_F(EventLogFiles, WorkingCopyLivesInTheUsersDataFolder) {
    const QString file = EventLogWorkingCopy();
    EXPECT_TRUE(file.startsWith(settings.path() + QStringLiteral("/data/"))) << qPrintable(file);
    EXPECT_TRUE(file.endsWith(QStringLiteral("/KX-ZEN60LOG.TXT")));
    EXPECT_TRUE(WriteEventLogFile(file, NewEventLog())) << "its folder is made on first use";
}

TEST_F(EventLogFiles, NewLogIsTitleAndShortDate) {
    EXPECT_EQ(NewEventLog(), (QStringList{QStringLiteral("KX-ZEN60 Event Log"),
                                          QStringLiteral("File Date: 3/5/24")}));
}

TEST_F(EventLogFiles, LinesGoOutAsWindows1252WithCrLfAndComeBackTheSame) {
    const QStringList lines{QStringLiteral("KX-ZEN60 Event Log"), QString(),
                            QStringLiteral("Motor 3: 95\u00B0C \u20AC")};
    ASSERT_TRUE(WriteEventLogFile(path("a.KX-ZEN60Log"), lines));
    EXPECT_EQ(ReadBytes(path("a.KX-ZEN60Log")),
              QByteArray("KX-ZEN60 Event Log\r\n\r\nMotor 3: 95\xB0"
                         "C \x80\r\n"));
    QStringList back;
    ASSERT_TRUE(ReadEventLogFile(path("a.KX-ZEN60Log"), back));
    EXPECT_EQ(back, lines);
}

// ---------------------------------------------------------------- other languages

struct LocaleCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

// Event lines as the history read makes them in the locale: December 31 at
// 3:30 in the afternoon and March 15 at 9:05 in the morning.
QStringList LocaleEventLines(const QLocale& locale) {
    const std::array<quint16, 4> afternoon{5, 1, 1530, 1231};
    const std::array<quint16, 4> morning{7, 1, 905, 315};
    return {EventHistoryLine(1, DecodeEventRecord(afternoon, 0, locale)),
            EventHistoryLine(2, DecodeEventRecord(morning, 0, locale))};
}

class EventLogLanguages : public EventLogFiles, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(EventLogLanguages, LinesGoOutAsUtf8WithAMarkAndComeBackTheSame) {
    const QLocale locale(GetParam().language, GetParam().territory);
    QStringList lines{QStringLiteral("KX-ZEN60 Event Log"),
                      QStringLiteral("Motor 3: 95\u00B0C \u20AC")};
    lines << LocaleEventLines(locale);
    ASSERT_FALSE(FitsWindows1252(lines.join(QLatin1Char('\n'))))
        << "the locale's month or AM/PM texts need more than Windows-1252";
    const QString file = path("a.KX-ZEN60Log");
    ASSERT_TRUE(WriteEventLogFile(file, lines));
    EXPECT_EQ(ReadBytes(file),
              "\xEF\xBB\xBF" +
                  (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    QStringList back;
    ASSERT_TRUE(ReadEventLogFile(file, back));
    EXPECT_EQ(back, lines);
}

INSTANTIATE_TEST_SUITE_P(Locales, EventLogLanguages,
                         ::testing::Values(LocaleCase{"ru_RU", QLocale::Russian, QLocale::Russia},
                                           LocaleCase{"el_GR", QLocale::Greek, QLocale::Greece},
                                           LocaleCase{"ja_JP", QLocale::Japanese, QLocale::Japan}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EventLogFiles, LogsOfOtherProgramsAreReadInTheirEncoding) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"Windows-1252",
         QByteArray("Fault #001: [d\xE9"
                    "c. 31 at 3:30 PM]\r\n95\xB0"
                    "C\r\n"),
         {QStringLiteral("Fault #001: [d\u00E9c. 31 at 3:30 PM]"), QStringLiteral("95\u00B0C")}},
        {"UTF-8 without a mark, LF ends",
         QByteArray("Fault #001: [12\xE6\x9C\x88 31 at 3:30 \xE5\x8D\x88\xE5\xBE\x8C]\n\nend"),
         {QStringLiteral("Fault #001: [12\u6708 31 at 3:30 \u5348\u5F8C]"), QString(),
          QStringLiteral("end")}},
        {"UTF-8 with a mark",
         QByteArray("\xEF\xBB\xBF\xD0\xB4\xD0\xB5\xD0\xBA.\r\n"),
         {QStringLiteral("\u0434\u0435\u043A.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("other.KX-ZEN60Log");
        ASSERT_TRUE(WriteBytes(file, c.bytes));
        QStringList lines;
        ASSERT_TRUE(ReadEventLogFile(file, lines));
        EXPECT_EQ(lines, c.lines);
    }
}

// ---------------------------------------------------------------- byte-order marks

// One leading byte-order mark tells UTF-8; any mark after it is the first
// line's own text. A file without a mark reads as before: Windows-1252 unless
// its bytes are valid UTF-8.
struct MarkCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
    QByteArray saved; // what a save of those lines writes
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class EventLogMarks : public EventLogFiles, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(EventLogMarks, OpenSaveAndOpenAgainKeepEveryCharacter) {
    const MarkCase& c = GetParam();
    const QString file = path("marks.KX-ZEN60Log");
    ASSERT_TRUE(WriteBytes(file, c.bytes));
    QStringList lines;
    ASSERT_TRUE(ReadEventLogFile(file, lines));
    EXPECT_EQ(lines, c.lines);
    const QString saved = path("saved.KX-ZEN60Log");
    ASSERT_TRUE(WriteEventLogFile(saved, lines));
    EXPECT_EQ(ReadBytes(saved), c.saved);
    QStringList again;
    ASSERT_TRUE(ReadEventLogFile(saved, again));
    EXPECT_EQ(again, c.lines);
}

const QByteArray Mark("\xEF\xBB\xBF");

INSTANTIATE_TEST_SUITE_P(
    Files, EventLogMarks,
    ::testing::Values(MarkCase{"OneMark",
                               Mark + "A\r\nB\r\n",
                               {QStringLiteral("A"), QStringLiteral("B")},
                               QByteArray("A\r\nB\r\n")},
                      MarkCase{"TwoMarks",
                               Mark + Mark + "A\r\nB\r\n",
                               {QStringLiteral("\uFEFFA"), QStringLiteral("B")},
                               Mark + Mark + "A\r\nB\r\n"},
                      MarkCase{"ThreeMarks",
                               Mark + Mark + Mark + "A\r\nB\r\n",
                               {QStringLiteral("\uFEFF\uFEFFA"), QStringLiteral("B")},
                               Mark + Mark + Mark + "A\r\nB\r\n"},
                      MarkCase{"ThreeMarksBeforeUtf8Text",
                               Mark + Mark + Mark + "\xD0\xB4\r\n",
                               {QStringLiteral("\uFEFF\uFEFF\u0434")},
                               Mark + Mark + Mark + "\xD0\xB4\r\n"},
                      MarkCase{"NoMarkWindows1252",
                               QByteArray("d\xE9"
                                          "c. 95\xB0"
                                          "C\r\n\x80\r\n"),
                               {QStringLiteral("d\u00E9c. 95\u00B0C"), QStringLiteral("\u20AC")},
                               QByteArray("d\xE9"
                                          "c. 95\xB0"
                                          "C\r\n\x80\r\n")},
                      MarkCase{"NoMarkUtf8",
                               QByteArray("\xD0\xB4\r\n"),
                               {QStringLiteral("\u0434")},
                               Mark + "\xD0\xB4\r\n"}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- files that are no event log

struct BadFileCase {
    const char* name;
    QByteArray bytes; // empty with size: a sparse file of that size
    qint64 size = 0;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class EventLogBadFiles : public EventLogFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(EventLogBadFiles, AreRefusedAndLeaveTheLinesAlone) {
    const BadFileCase& c = GetParam();
    const QString file = path("bad.KX-ZEN60Log");
    if (c.size > 0) {
        QFile sparse(file);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(c.size));
    } else if (!c.bytes.isNull()) {
        ASSERT_TRUE(WriteBytes(file, c.bytes));
    }
    QStringList lines{QStringLiteral("kept")};
    QString why;
    EXPECT_FALSE(ReadEventLogFile(file, lines, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}

INSTANTIATE_TEST_SUITE_P(
    Files, EventLogBadFiles,
    ::testing::Values(BadFileCase{"missing", QByteArray()},
                      BadFileCase{"binary with NUL bytes", QByteArray("log\0\x01\x02\r\n", 8)},
                      BadFileCase{"larger than any event log", QByteArray(), EventLogMaxBytes + 1}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(EventLogFiles, FailedWriteKeepsTheOldFile) {
    const QString file = path("old.KX-ZEN60Log");
    ASSERT_TRUE(WriteEventLogFile(file, {QStringLiteral("old")}));
    QString why;
    {
        const FileSizeLimit full(64);
        EXPECT_FALSE(WriteEventLogFile(file, QStringList(100, QStringLiteral("new line")), &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadBytes(file), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("old.KX-ZEN60Log")})
        << "no temporary file left behind";
    EXPECT_FALSE(WriteEventLogFile(path("no/such/folder/x.KX-ZEN60Log"), {}, &why));
}

// The limit the read applies can be lowered, so that a small real log
// stands for one too large; the real limit is in the table above.
TEST_F(EventLogFiles, ReadLimitRefusesOneByteMore) {
    const qint64 old = EventLogReadLimit;
    EventLogReadLimit = 64;
    const QString file = path("log.KX-ZEN60Log");
    QStringList lines;
    QString why;
    ASSERT_TRUE(WriteBytes(file, QByteArray(62, 'x') + "\r\n"));
    EXPECT_TRUE(ReadEventLogFile(file, lines, &why)) << qPrintable(why);
    ASSERT_TRUE(WriteBytes(file, QByteArray(63, 'x') + "\r\n"));
    EXPECT_FALSE(ReadEventLogFile(file, lines, &why));
    EXPECT_EQ(why, QStringLiteral("The file is too large for an event log."));
    EventLogReadLimit = old;
}

// The read takes what the file holds, not what the limit allows: under a
// limit beyond any memory a log of a few hundred kilobytes still reads whole,
// where a buffer sized by the limit could not even be made.
TEST_F(EventLogFiles, ReadTakesTheFilesBytesNotTheLimits) {
    EventLogReadLimit = std::numeric_limits<qint64>::max() / 2;
    QStringList expected;
    QByteArray bytes;
    for (int i = 1; i <= 5000; ++i) {
        const QString line =
            QStringLiteral("Fault #%1: [Dec 31 at 3:30 PM] Phase Loss Trip").arg(i);
        expected << line;
        bytes += line.toLatin1() + "\r\n";
    }
    const QString file = path("large.KX-ZEN60Log");
    ASSERT_TRUE(WriteBytes(file, bytes));
    QStringList lines;
    QString why;
    ASSERT_TRUE(ReadEventLogFile(file, lines, &why)) << qPrintable(why);
    EXPECT_EQ(lines, expected);
}

TEST_F(EventLogFiles, UnreadCopyIsKeptAsideUnderANewNameNeverReplacingOne) {
    const QString file = path("KX-ZEN60LOG.TXT");
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 30, 7));
    const QByteArray first("first log\r\n");
    const QByteArray second("second log\r\n");
    ASSERT_TRUE(WriteBytes(file, first));
    QString kept;
    QString why;
    ASSERT_TRUE(KeepEventLogAside(file, kept, &why, now)) << qPrintable(why);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(kept, path("KX-ZEN60LOG unread 2024-03-05 14.30.07.TXT"));
    EXPECT_EQ(ReadBytes(kept), first);

    // Within the same second the name is taken: a number follows.
    ASSERT_TRUE(WriteBytes(file, second));
    QString again;
    ASSERT_TRUE(KeepEventLogAside(file, again, &why, now)) << qPrintable(why);
    EXPECT_EQ(again, path("KX-ZEN60LOG unread 2024-03-05 14.30.07 2.TXT"));
    EXPECT_EQ(ReadBytes(kept), first) << "the first copy was replaced";
    EXPECT_EQ(ReadBytes(again), second);

    EXPECT_FALSE(KeepEventLogAside(path("missing.TXT"), kept, &why, now));
    EXPECT_FALSE(why.isEmpty());
}

// ---------------------------------------------------------------- names

struct SaveNameCase {
    const char* chosen;
    const char* written;
    bool warned;
};

void PrintTo(const SaveNameCase& c, std::ostream* os) {
    *os << c.chosen;
}

class EventLogSaveNames : public ::testing::TestWithParam<SaveNameCase> {};

TEST_P(EventLogSaveNames, TakeTheLogExtension) {
    bool warned = !GetParam().warned;
    EXPECT_EQ(EventLogSaveName(QString::fromUtf8(GetParam().chosen), warned),
              QString::fromUtf8(GetParam().written));
    EXPECT_EQ(warned, GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EventLogSaveNames,
    ::testing::Values(SaveNameCase{"/logs/pump.txt", "/logs/pump.KX-ZEN60Log", true},
                      SaveNameCase{"/logs/pump", "/logs/pump.KX-ZEN60Log", false},
                      SaveNameCase{"/logs/pump.KX-ZEN60Log", "/logs/pump.KX-ZEN60Log", false},
                      SaveNameCase{"/logs/pump.kx-zen60log", "/logs/pump.KX-ZEN60Log", true},
                      SaveNameCase{"/logs/pump.tar.gz", "/logs/pump.tar.KX-ZEN60Log", true},
                      SaveNameCase{"/site.2/pump", "/site.2/pump.KX-ZEN60Log", false}),
    [](const ::testing::TestParamInfo<SaveNameCase>& info) {
        return "case" + std::to_string(info.index);
    });

TEST_F(EventLogFiles, ProposedNameFollowsTheProject) {
    EXPECT_EQ(EventLogProposedName(), QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60Log"));
    ProjectName = QStringLiteral("Line 3/Pump: A");
    EXPECT_EQ(EventLogProposedName(), QStringLiteral("Line 3_Pump_ A.KX-ZEN60Log"))
        << "a project name is no path";
    ProjectFileName = QStringLiteral("/projects/Pump.KX-ZEN60S");
    EXPECT_EQ(EventLogProposedName(), QStringLiteral("/projects/Pump.KX-ZEN60Log"));
}

// ---------------------------------------------------------------- printing

// The text of the PDF's pages, page by page.
QStringList PdfPages(const QString& pdf) {
    QStringList pages;
    for (int page = 1;; ++page) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        if (!text.waitForFinished(20000) || text.exitCode() != 0)
            break;
        pages << QString::fromUtf8(text.readAllStandardOutput());
    }
    return pages;
}

TEST_F(EventLogFiles, PrintedLogIsEveryLineThenTheProductLine) {
    const QString pdf = path("log.pdf");
    QPdfWriter writer(pdf);
    const QString longLine =
        QStringLiteral("Fault #001: [Dec 31 at 3:30 PM] User Defined #1 or RTD #11 Failure Alarm "
                       "(FAiL USr1 or FAiL rt11) seen by the night shift after the restart");
    QStringList lines = NewEventLog();
    lines << longLine;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0'));
    ASSERT_TRUE(PrintEventLog(writer, lines));

    const QStringList pages = PdfPages(pdf);
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    ASSERT_GE(pages.size(), 2) << "120 lines take more than one page";
    const QString all = pages.join(QLatin1Char('\n'));
    const QString flat = all.simplified();
    EXPECT_TRUE(flat.contains(longLine.simplified())) << "a long line is wrapped, never cut";
    EXPECT_TRUE(pages.first().contains(QStringLiteral("KX-ZEN60 Event Log")));
    EXPECT_LT(all.indexOf(QStringLiteral("line 000")), all.indexOf(QStringLiteral("line 119")));
    EXPECT_GT(all.indexOf(QStringLiteral("KX-ZEN60 Series Zolan for Windows")),
              all.indexOf(QStringLiteral("line 119")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("KX-ZEN60 Series Zolan for Windows")));
}

} // namespace
