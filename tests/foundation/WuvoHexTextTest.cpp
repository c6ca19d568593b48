/*
 * Tests the routine that reads hexadecimal text typed by users into a 64-bit value, and the
 * routine that rewrites such text into a dollar-prefixed form. It then checks both against the hex
 * bytes the frame routines write and read.
 */
#include "WuvoShared.h"

#include <gtest/gtest.h>

TEST(HexText, ReadsTheAffixesUsersType) {
    struct Case {
        const char* text;
        bool normalize;
        qint64 expected;
    } cases[] = {
        {"10", true, 10},
        {"10h", true, 16},
        {"0x10", true, 16},
        {"$10", true, 16},
        {"1A", true, 26},
        {"0X1aH", true, 26},
        {"10", false, 16},
        {"$ff", false, 255},
        {"", true, -7},
        {"  ", false, -7},
        {" 10h ", true, 16},
        {"h", true, 0},
        {"0x", true, 0},
        {"zz", true, -7},
        {"1-2", true, 12},
        {"0x10", false, -7},
        {"g", false, -7},
        {"7fffffffffffffff", false, 9223372036854775807LL},
        {"FFFFFFFFFFFFFFFF", false, -1},
        {"10000000000000000", false, -7},
        {"9223372036854775808", true, -7},
        {"9223372036854775807", true, 9223372036854775807LL},
    };
    // With normalize true, plain digits read as decimal and only an h suffix, a 0x or $ prefix, or
    // a letter digit makes the text hex. With false, bare digits are hex and 0x is rejected while
    // $ is still accepted. Blank or unparseable text and overflow give the default, and an affix
    // alone gives 0. Outer spaces are trimmed and '-' between digits is dropped, so 1-2 reads 12.
    // Sixteen F digits wrap to -1.
    for (const Case& c : cases)
        EXPECT_EQ(HexTextToInt64(QString::fromLatin1(c.text), c.normalize, -7), c.expected)
            << '"' << c.text << "\" normalize " << c.normalize;
}

TEST(HexText, Normalization) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"10", "10"},     {"10h", "$10"}, {"0x10", "$10"}, {"$10", "$10"}, {"1a", "$1a"},
        {"", "0"},        {"H", "$0"},    {"0x", "$0"},    {"$", "$0"},    {"1 2", "12"},
        {"0x1Fh", "$1F"}, {"$$1", "$1"},  {"hh", "$"},
    };
    // Text that reads as decimal only loses its spaces. Any hex marker turns the text into $ plus
    // its digits, with 0 put in where no digits remain, and empty text becomes 0.
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeHexText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(HexText, AgreesWithTheFrameRoutines) {
    // What the frame routines write as two hexadecimal characters and read
    // back, the text routine reads as the same value.
    for (int value = 0; value < 256; ++value) {
        TWuvoBuffer frame;
        AppendHexByte(frame, static_cast<quint8>(value));
        int cursor = 1;
        quint8 read = 0;
        ASSERT_TRUE(ReadHexByte(frame, cursor, read));
        EXPECT_EQ(read, value);
        // The uppercase pair written by AppendHexByte reads as hex with normalize false, so 0A is
        // 10, and its lowercase form reads the same.
        EXPECT_EQ(HexTextToInt64(QString::fromLatin1(frame), false, -1), value);
        EXPECT_EQ(HexTextToInt64(QString::fromLatin1(frame).toLower(), false, -1), value);
    }
}
