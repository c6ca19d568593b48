// Text kept only by this program: Windows-1252 while it fits, else UTF-8
// with a byte-order mark; reading takes the mark or valid UTF-8 before it
// falls back to Windows-1252, so logs written before read as they always did.

#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One text and the characters CharactersOutsideWindows1252 must return for it: each missing
// character once, in the order it first appears.
struct FitCase {
    const char* name;
    QString text;
    QString outside; // the characters Windows-1252 lacks
};

// Prints a case by its name alone.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class Windows1252Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Windows1252Fit, NamesTheCharactersTheCodePageLacks) {
    const FitCase& c = GetParam();
    EXPECT_EQ(CharactersOutsideWindows1252(c.text), c.outside);
    // FitsWindows1252 must be true exactly when nothing lies outside the code page.
    EXPECT_EQ(FitsWindows1252(c.text), c.outside.isEmpty());
}

// The five byte values the code page leaves undefined map to the control codes of the same number
// and fit, while other C1 controls do not. A character beyond the basic plane counts as one
// character, not as two surrogates.
INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1252Fit,
    ::testing::Values(
        FitCase{"ascii and a question mark", QStringLiteral("Pump 3? ok"), QString()},
        FitCase{"latin1 and the 0x80 block",
                QStringLiteral("95\u00B0C d\u00E9c. \u20AC \u201Cq\u201D \u0178"), QString()},
        FitCase{"the five undefined bytes keep their controls",
                QStringLiteral("\u0081\u008D\u008F\u0090\u009D"), QString()},
        FitCase{"other C1 controls do not fit", QStringLiteral("a\u0080b\u009Fc"),
                QStringLiteral("\u0080\u009F")},
        FitCase{"cyrillic month, each character once",
                QStringLiteral("\u0434\u0435\u043A. 31 \u0434"),
                QStringLiteral("\u0434\u0435\u043A")},
        FitCase{"greek am pm", QStringLiteral("3:30 \u03BC.\u03BC."), QStringLiteral("\u03BC")},
        FitCase{"japanese with latin", QStringLiteral("12\u6708 31 at 3:30 \u5348\u5F8C \u00B0"),
                QStringLiteral("\u6708\u5348\u5F8C")},
        FitCase{"outside the basic plane is one character",
                QStringLiteral("x\U0001F600y\U0001F600"), QStringLiteral("\U0001F600")}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        // Tests are named by index because the case names hold blanks.
        return "case" + std::to_string(info.index);
    });

TEST(Windows1252OrUtf8, TextThatFitsIsWindows1252ElseUtf8WithAMark) {
    // Text that fits is written one code-page byte per character with no mark. Here U+00B0 becomes
    // 0xB0 and the euro sign becomes 0x80.
    EXPECT_EQ(EncodeWindows1252OrUtf8(QStringLiteral("95\u00B0C \u20AC\r\n")),
              QByteArray("95\xB0"
                         "C \x80\r\n"));
    // Empty text gives empty bytes, with no mark.
    EXPECT_EQ(EncodeWindows1252OrUtf8(QString()), QByteArray());
    // One character beyond the code page turns the whole text to UTF-8.
    EXPECT_EQ(EncodeWindows1252OrUtf8(QStringLiteral("95\u00B0C \u0434\r\n")),
              QByteArray("\xEF\xBB\xBF"
                         "95\xC2\xB0"
                         "C \xD0\xB4\r\n"));
}

// One byte string and the text DecodeWindows1252OrUtf8 must make of it.
struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Windows1252OrUtf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Windows1252OrUtf8Decode, TakesTheMarkOrValidUtf8BeforeWindows1252) {
    EXPECT_EQ(DecodeWindows1252OrUtf8(GetParam().bytes), GetParam().text);
}

// A mark means UTF-8, and only the first mark is removed; broken bytes after it become U+FFFD.
// Without a mark, the bytes are taken as UTF-8 only if all of them are valid. So one stray 0xE9
// turns the whole text to code-page characters, and overlong, cut or surrogate sequences fall back
// byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Windows1252OrUtf8Decode,
    ::testing::Values(
        DecodeCase{"ascii", QByteArray("Fault #001: x\r\n"), QStringLiteral("Fault #001: x\r\n")},
        DecodeCase{"windows-1252 with high bytes",
                   QByteArray("\xE9t\xE9 95\xB0"
                              "C \x80 \x93q\x94"),
                   QStringLiteral("\u00E9t\u00E9 95\u00B0C \u20AC \u201Cq\u201D")},
        DecodeCase{"utf-8 with a mark", QByteArray("\xEF\xBB\xBF\xD0\xB4\xD0\xB5\xD0\xBA. 31"),
                   QStringLiteral("\u0434\u0435\u043A. 31")},
        DecodeCase{"utf-8 without a mark", QByteArray("12\xE6\x9C\x88 31 \xE5\x8D\x88\xE5\xBE\x8C"),
                   QStringLiteral("12\u6708 31 \u5348\u5F8C")},
        DecodeCase{"a mark alone", QByteArray("\xEF\xBB\xBF"), QString()},
        DecodeCase{"a mark after the mark is text",
                   QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
                              "A"),
                   QStringLiteral("\uFEFF\uFEFFA")},
        DecodeCase{"a mark before broken utf-8 keeps the rest",
                   QByteArray("\xEF\xBB\xBF"
                              "a\xFF"
                              "b"),
                   QStringLiteral("a\uFFFDb")},
        DecodeCase{"valid utf-8 then one windows-1252 byte is windows-1252",
                   QByteArray("\xD0\xB4 \xE9"), QStringLiteral("\u00D0\u00B4 \u00E9")},
        DecodeCase{"an overlong sequence is no utf-8", QByteArray("\xC0\xAF"),
                   QStringLiteral("\u00C0\u00AF")},
        DecodeCase{"a sequence cut at the end is no utf-8", QByteArray("ab\xD0"),
                   QStringLiteral("ab\u00D0")},
        DecodeCase{"an encoded surrogate is no utf-8", QByteArray("\xED\xA0\x80"),
                   QStringLiteral("\u00ED\u00A0\u20AC")}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        return "case" + std::to_string(info.index);
    });

TEST(Windows1252OrUtf8, EveryTextReadsBackAsItWasWritten) {
    // U+00C3 U+00A9 fits the code page and its bytes are also valid UTF-8, and a leading U+FEFF
    // looks like a mark. Both must still read back unchanged.
    for (const QString& text :
         {QStringLiteral("plain"), QStringLiteral("\u00E9t\u00E9 \u20AC"),
          QStringLiteral("\u0434\u0435\u043A. \u00B0"), QStringLiteral("\u5348\u5F8C \U0001F600"),
          QStringLiteral("\u00C3\u00A9"), QStringLiteral("\uFEFFA"),
          QStringLiteral("\uFEFF\uFEFF\u0434")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DecodeWindows1252OrUtf8(EncodeWindows1252OrUtf8(text)), text);
    }
}

} // namespace
