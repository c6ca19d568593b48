#include "TextFile.h"
#include "FileSizeLimit.h"
#include "WuvoShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST(Windows1252, HighBlockRoundTripsAndMatchesTheCodePage) {
    // ICU's table is an independent reading of the code page; it leaves the
    // five undefined bytes out, which map to the same control codes here.
    QStringDecoder icu("windows-1252");
    for (int b = 0x80; b <= 0x9F; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString decoded = DecodeWindows1252(byte);
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(EncodeWindows1252(decoded), byte) << std::hex << b;
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (undefined) {
            EXPECT_EQ(decoded.at(0).unicode(), b) << std::hex << b;
        } else if (icu.isValid()) {
            EXPECT_EQ(decoded, icu.decode(byte)) << std::hex << b;
        }
    }
    EXPECT_EQ(DecodeWindows1252("\x80\x99\x9F"), QString::fromUtf8("€™Ÿ"));
}

TEST(Windows1252, EveryByteRoundTripsAndForeignCharactersBecomeQuestionMarks) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeWindows1252(text), all);

    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("°C")), QByteArray("\xB0"
                                                                     "C"));
    // U+0080 has no byte of its own: 0x80 is the euro sign.
    EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0080))), QByteArray("?"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("aΩb")), QByteArray("a?b"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("x😀y")), QByteArray("x?y")); // one character
}

TEST_F(TextFileTest, WritesWindows1252WithCrLfAndReadsItBack) {
    const QString name = path("units.txt");
    TTextFile file;
    ASSERT_TRUE(CreateTextFile(name, file));
    EXPECT_TRUE(file.isWriting());
    EXPECT_TRUE(file.writeLine(QString::fromUtf8("Temperature °C")));
    EXPECT_TRUE(file.write(QString::fromUtf8("5 €")));
    EXPECT_TRUE(file.writeLine());
    EXPECT_FALSE(QFile::exists(name)); // nothing is in place before the close
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_FALSE(file.isOpen());

    EXPECT_EQ(readBytes(name), QByteArray("Temperature \xB0"
                                          "C\r\n5 \x80\r\n"));

    ASSERT_TRUE(OpenTextFileForRead(name, file));
    QString line;
    ASSERT_TRUE(ReadTextLine(file, line));
    EXPECT_EQ(line, QString::fromUtf8("Temperature °C"));
    ASSERT_TRUE(ReadTextLine(file, line));
    EXPECT_EQ(line, QString::fromUtf8("5 €"));
    EXPECT_FALSE(ReadTextLine(file, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(CloseTextFile(file));
}

TEST_F(TextFileTest, ReaderAcceptsEveryLineEnd) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"last", {"last"}},
    };
    const QString name = path("ends.txt");
    for (const Case& c : cases) {
        writeBytes(name, c.bytes);
        TTextFile file;
        ASSERT_TRUE(OpenTextFileForRead(name, file));
        QStringList lines;
        QString line;
        while (ReadTextLine(file, line))
            lines << line;
        EXPECT_EQ(lines, c.lines) << c.bytes.toPercentEncoding().constData();
    }
}

TEST_F(TextFileTest, ReadTextLinePrefixAndTrimOptions) {
    const QString name = path("head.txt");
    writeBytes(name, "DATE       : 2024\r\n  date: x  \r\nother\r\n FILE TYPE : y\r\n");
    struct Case {
        const char* prefix;
        quint8 options;
        QList<std::pair<bool, QString>> reads;
    } cases[] = {
        {"", 0, {{true, "DATE       : 2024"}, {true, "  date: x  "}, {true, "other"}}},
        {"date", 0, {{true, "       : 2024"}, {true, "  date: x  "}}},
        {"date", 2, {{true, ": 2024"}, {true, ": x"}, {true, "other"}, {true, "FILE TYPE : y"}}},
        {"date", 3, {{true, ": 2024"}, {true, ": x"}, {false, ""}, {false, ""}, {false, ""}}},
        {"DATE       : ", 1, {{true, "2024"}, {false, ""}}},
    };
    for (const Case& c : cases) {
        TTextFile file;
        ASSERT_TRUE(OpenTextFileForRead(name, file));
        int n = 0;
        for (const auto& [result, text] : c.reads) {
            QString line = "stale";
            EXPECT_EQ(ReadTextLine(file, line, QString::fromLatin1(c.prefix), c.options), result)
                << c.prefix << " options " << int(c.options) << " read " << n;
            EXPECT_EQ(line, text) << c.prefix << " options " << int(c.options) << " read " << n;
            ++n;
        }
    }
}

TEST_F(TextFileTest, OpenForReadFailsForMissingFiles) {
    TTextFile file;
    EXPECT_FALSE(OpenTextFileForRead(path("absent.txt"), file));
    EXPECT_FALSE(OpenTextFileForRead(QString(), file));
    EXPECT_FALSE(OpenTextFileForRead(dir.path(), file)); // a folder
    EXPECT_FALSE(file.isOpen());
    QString line;
    EXPECT_FALSE(ReadTextLine(file, line));
}

TEST_F(TextFileTest, FailedCreateReportsFalseAndKeepsTheExistingFile) {
    TTextFile file;
    EXPECT_FALSE(CreateTextFile(path("no-such-folder/out.txt"), file));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.writeLine("x"));
    EXPECT_TRUE(CloseTextFile(file)); // nothing was open, nothing failed
    EXPECT_FALSE(QFile::exists(path("no-such-folder/out.txt")));
    EXPECT_FALSE(CreateTextFile(QString(), file));

    // A folder in the path that is a file: fails whoever runs the test.
    const QString plain = path("plain.txt");
    writeBytes(plain, "old\r\n");
    EXPECT_FALSE(CreateTextFile(plain + "/out.txt", file));
    EXPECT_EQ(readBytes(plain), QByteArray("old\r\n"));
    EXPECT_FALSE(CreateTextFile(dir.path(), file)); // a folder cannot become a text file
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(TextFileTest, CreateInReadOnlyFolderFailsAndKeepsTheExistingFile) {
    // A folder that is a regular file takes no file for any user, root too:
    // the create fails and the file in the way stays as it was.
    const QString blocker = path("blocker");
    writeBytes(blocker, "old\r\n");
    {
        TTextFile file;
        EXPECT_FALSE(CreateTextFile(blocker + "/project.txt", file));
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(readBytes(blocker), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blocker"})
        << "no temporary file is left behind";

    // A read-only folder, for a user who cannot write into it (not root).
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString name = folder + "/project.txt";
    writeBytes(name, "old\r\n");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        TTextFile file;
        EXPECT_FALSE(CreateTextFile(name, file));
        EXPECT_EQ(readBytes(name), QByteArray("old\r\n"));
    }
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(TextFileTest, ExistingFileIsReplacedOnlyOnASuccessfulClose) {
    const QString name = path("project.txt");
    writeBytes(name, "old\r\n");
    {
        TTextFile file;
        ASSERT_TRUE(CreateTextFile(name, file));
        EXPECT_TRUE(file.writeLine("new"));
        EXPECT_EQ(readBytes(name), QByteArray("old\r\n")); // still whole while writing
        file.cancel();
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(readBytes(name), QByteArray("old\r\n"));
    {
        TTextFile file; // dropped without a close: an unfinished file never replaces
        ASSERT_TRUE(CreateTextFile(name, file));
        EXPECT_TRUE(file.writeLine("half"));
    }
    EXPECT_EQ(readBytes(name), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.txt"});

    TTextFile file;
    ASSERT_TRUE(CreateTextFile(name, file));
    EXPECT_TRUE(file.writeLine("new"));
    EXPECT_TRUE(CloseTextFile(file));
    EXPECT_EQ(readBytes(name), QByteArray("new\r\n"));
}

TEST_F(TextFileTest, CloseReportsAFailedCommit) {
    const QString folder = path("vanishing");
    ASSERT_TRUE(QDir().mkdir(folder));
    TTextFile file;
    ASSERT_TRUE(CreateTextFile(folder + "/out.txt", file));
    EXPECT_TRUE(file.writeLine("data"));
    ASSERT_TRUE(QDir(folder).removeRecursively()); // the file can no longer be put in place
    EXPECT_FALSE(CloseTextFile(file));
    EXPECT_FALSE(file.isOpen());
}

TEST_F(TextFileTest, CreateWhileReadingStartsAFreshFile) {
    const QString name = path("a.txt");
    writeBytes(name, "one\r\ntwo\r\n");
    TTextFile file;
    ASSERT_TRUE(OpenTextFileForRead(name, file));
    ASSERT_TRUE(CreateTextFile(path("b.txt"), file));
    EXPECT_TRUE(file.isWriting());
    EXPECT_EQ(file.fileName(), path("b.txt"));
    QString line;
    EXPECT_FALSE(ReadTextLine(file, line));
    EXPECT_TRUE(CloseTextFile(file));
    EXPECT_EQ(readBytes(path("b.txt")), QByteArray());
}

TEST_F(TextFileTest, CopyFileTo) {
    const QString source = path("source.txt");
    const QString target = path("target.txt");
    writeBytes(source, "source");

    EXPECT_FALSE(CopyFileTo(QString(), target, false));
    EXPECT_FALSE(CopyFileTo(source, QString(), false));
    EXPECT_FALSE(CopyFileTo(path("absent"), target, false));
    EXPECT_FALSE(QFile::exists(target));

    EXPECT_TRUE(CopyFileTo(source, target, true));
    EXPECT_EQ(readBytes(target), QByteArray("source"));

    writeBytes(target, "target");
    EXPECT_FALSE(CopyFileTo(source, target, true)); // exists and must not be replaced
    EXPECT_EQ(readBytes(target), QByteArray("target"));
    EXPECT_TRUE(CopyFileTo(source, target, false));
    EXPECT_EQ(readBytes(target), QByteArray("source"));

    // Failures that must not cost the existing target.
    writeBytes(target, "target");
    EXPECT_FALSE(CopyFileTo(path("absent"), target, false));
    EXPECT_EQ(readBytes(target), QByteArray("target"));
    EXPECT_FALSE(CopyFileTo(target, target, false));
    EXPECT_EQ(readBytes(target), QByteArray("target"));
    EXPECT_FALSE(CopyFileTo(dir.path(), target, false)); // a folder is no file to copy
    EXPECT_EQ(readBytes(target), QByteArray("target"));
    EXPECT_FALSE(CopyFileTo(source, path("no-such-folder/x"), false));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"source.txt", "target.txt"}));
}

// ---------------------------------------------------------------- a full disk

namespace {

struct FullDiskCase {
    const char* name;
    int lineCount; // lines of 40 characters written
    rlim_t limit;  // bytes the file may reach
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFileFullDisk : public ::testing::TestWithParam<FullDiskCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

} // namespace

// A file that does not fit: the close reports it, the old file keeps every
// byte, and no temporary file is left behind. A short file only fails at the
// final flush (its bytes were all buffered), a long one already while writing.
TEST_P(TextFileFullDisk, OldFileIsKeptAndTheCloseFails) {
    const FullDiskCase& c = GetParam();
    const QString name = dir.filePath("project.txt");
    const QByteArray old = QByteArray("[FILE INFO]\r\n").repeated(20);
    writeBytes(name, old);

    TTextFile file;
    bool writesOk = true;
    bool closed = true;
    {
        FileSizeLimit limit(c.limit);
        if (!limit.active())
            GTEST_SKIP() << "the file size limit cannot be set here";
        ASSERT_TRUE(CreateTextFile(name, file));
        for (int i = 0; i < c.lineCount; ++i)
            writesOk = file.writeLine(QString(38, QLatin1Char('x'))) && writesOk;
        closed = CloseTextFile(file);
    }
    EXPECT_FALSE(closed);
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(readBytes(name), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.txt"});
    if (c.lineCount * 40 < 4096) {
        EXPECT_TRUE(writesOk); // the fault only showed at the flush
    }

    // With room again the same file is written as usual.
    ASSERT_TRUE(CreateTextFile(name, file));
    EXPECT_TRUE(file.writeLine("new"));
    EXPECT_TRUE(CloseTextFile(file));
    EXPECT_TRUE(file.errorString().isEmpty());
    EXPECT_EQ(readBytes(name), QByteArray("new\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFileFullDisk,
                         ::testing::Values(FullDiskCase{"NoRoomAtAll", 20, 0},
                                           FullDiskCase{"CutInTheLastFlush", 50, 1000},
                                           FullDiskCase{"CutWhileWriting", 2000, 4096}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                             return info.param.name;
                         });

TEST_F(TextFileTest, EndsInsideLineOnlyWhenTheLastByteIsNoLineEnd) {
    struct Case {
        QByteArray bytes;
        bool inside;
    } cases[] = {
        {"", false}, {"a\r\n", false}, {"a\n", false},         {"a\r", false},
        {"a", true}, {"a\r\nb", true}, {"[INFO]\r\nx ", true},
    };
    const QString name = path("cut.txt");
    for (const Case& c : cases) {
        writeBytes(name, c.bytes);
        EXPECT_EQ(TextFileEndsInsideLine(name), c.inside)
            << c.bytes.toPercentEncoding().constData();
    }
    EXPECT_FALSE(TextFileEndsInsideLine(path("absent.txt")));
    EXPECT_FALSE(TextFileEndsInsideLine(dir.path()));
}

// ---------------------------------------------------------------- recordings

// A recording is under its name from the start, every line on disk as soon
// as it is written; a second TTextFile sees it all.
TEST_F(TextFileTest, RecordingIsOnDiskUnderItsNameLineByLine) {
    const QString name = path("rec.tmp");
    writeBytes(name, "an earlier recording\r\n");
    TTextFile file;
    ASSERT_TRUE(CreateRecordingFile(name, file));
    EXPECT_TRUE(file.isRecording());
    EXPECT_EQ(readBytes(name), QByteArray());
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(file.writeLine(QStringLiteral("line %1 \u00B0C").arg(n)));
        TTextFile reader;
        ASSERT_TRUE(reader.openForRead(name));
        QStringList lines;
        QString line;
        while (reader.readLine(line))
            lines << line;
        EXPECT_EQ(lines.size(), n);
        EXPECT_EQ(lines.last(), QStringLiteral("line %1 \u00B0C").arg(n));
        EXPECT_FALSE(reader.endedInsideLine());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rec.tmp"});
    // Dropped without a close (a crash of the program's own): it keeps it all.
    file.cancel();
    EXPECT_EQ(readBytes(name), QByteArray("line 1 \xB0"
                                          "C\r\nline 2 \xB0"
                                          "C\r\nline 3 \xB0"
                                          "C\r\n"));
}

// A line that does not fit is taken back whole; nothing after it is written,
// so the file ends with the last whole line and no line is missing inside.
TEST_F(TextFileTest, RecordingTakesBackALineThatDoesNotFit) {
    const QString name = path("rec.tmp");
    TTextFile file;
    const QString forty(38, QLatin1Char('x'));
    bool third = true;
    bool shortAfter = true;
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        ASSERT_TRUE(CreateRecordingFile(name, file));
        EXPECT_TRUE(file.writeLine(forty));
        EXPECT_TRUE(file.writeLine(forty));
        third = file.writeLine(forty); // 120 bytes: 20 would fit
        shortAfter = file.writeLine(QStringLiteral("x"));
    }
    EXPECT_FALSE(third);
    EXPECT_FALSE(shortAfter);
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(readBytes(name), (forty + "\r\n" + forty + "\r\n").toLatin1());
    EXPECT_TRUE(CloseTextFile(file));
    EXPECT_EQ(readBytes(name).size(), 80);
}

// While a file is being written, the shared file opens nothing else: the
// open is refused with the reason, and the file being written goes on.
TEST_F(TextFileTest, AFileBeingWrittenRefusesEveryOtherOpen) {
    const QString other = path("other.txt");
    writeBytes(other, "other\r\n");
    struct Case {
        const char* name;
        bool recording;
        const char* reason;
    } cases[] = {
        {"rec.tmp", true,
         "A recording is being written to \"%1\". Switch recording off before another file is "
         "opened."},
        {"save.txt", false,
         "The file \"%1\" is still being written. It must be closed before another file is "
         "opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(QString::fromLatin1(c.name));
        TTextFile file;
        ASSERT_TRUE(c.recording ? CreateRecordingFile(name, file) : CreateTextFile(name, file));
        ASSERT_TRUE(file.writeLine("first"));
        const QString reason = QString::fromLatin1(c.reason).arg(name);
        EXPECT_FALSE(file.openForRead(other));
        EXPECT_EQ(file.refusal(), reason);
        EXPECT_FALSE(CreateTextFile(other, file));
        EXPECT_EQ(file.refusal(), reason);
        EXPECT_FALSE(CreateRecordingFile(other, file));
        EXPECT_EQ(file.refusal(), reason);
        EXPECT_EQ(readBytes(other), QByteArray("other\r\n"));
        EXPECT_TRUE(file.isWriting());
        EXPECT_EQ(file.fileName(), name);
        EXPECT_TRUE(file.writeLine("second"));
        EXPECT_TRUE(CloseTextFile(file));
        EXPECT_EQ(readBytes(name), QByteArray("first\r\nsecond\r\n"));
        // Closed, the next open is taken and clears the reason.
        EXPECT_TRUE(file.openForRead(other));
        EXPECT_TRUE(file.refusal().isEmpty());
    }
}

TEST_F(TextFileTest, ReadingTellsWhetherTheLastLineEndWasMissing) {
    const QString name = path("cut.txt");
    const struct {
        QByteArray bytes;
        bool inside;
    } cases[] = {{"a\r\nb", true}, {"a\r\nb\r\n", false}, {"a\r", false}, {"", false}};
    for (const auto& c : cases) {
        writeBytes(name, c.bytes);
        TTextFile file;
        ASSERT_TRUE(file.openForRead(name));
        EXPECT_EQ(file.endedInsideLine(), c.inside) << c.bytes.toPercentEncoding().constData();
    }
}
