/*
 * Checks the frame routines that work on a byte buffer: the Modbus CRC and LRC over a whole buffer
 * or a 1-based subrange, how those range bounds are normalised, the routines that append words,
 * bytes, hex digits and text, and the cursor-based readers. Readers take a 1-based cursor that
 * moves forward on success. The tests pin down which readers leave the cursor where it was on
 * failure and which move it anyway.
 */
#include "WuvoFrames.h"

#include <gtest/gtest.h>

namespace {

// Keeps the low eight bits of each int, so bytes above 0x7F such as 0x84 can be listed without
// casts.
TWuvoBuffer bytes(std::initializer_list<int> list) {
    TWuvoBuffer b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

TEST(Checksums, CrcAndLrcOfKnownFrames) {
    const TWuvoBuffer request = bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x01});
    EXPECT_EQ(Crc16Modbus(request), 0x0A84);
    TWuvoBuffer framed = request;
    // With true the word goes in low byte first, so 0x0A84 appears as 84 0A at the end of the
    // frame.
    AppendWord(framed, Crc16Modbus(request), true);
    EXPECT_EQ(framed.right(2), bytes({0x84, 0x0A}));
    // 0xFB is the two's complement of the byte sum 1+3+1 = 5, that is 256 - 5 = 251.
    EXPECT_EQ(LrcModbus(request), 0xFB);
    // A well-known read of 10 registers from 0x006B at address 0x11.
    EXPECT_EQ(Crc16Modbus(bytes({0x11, 0x03, 0x00, 0x6B, 0x00, 0x03})), 0x8776);
    // A frame followed by its own CRC (low byte first) checks to zero.
    EXPECT_EQ(Crc16Modbus(framed), 0x0000);
}

TEST(Checksums, EmptyRanges) {
    const TWuvoBuffer empty;
    // With no bytes the CRC stays at its 0xFFFF start value and the LRC sum stays at 0.
    EXPECT_EQ(Crc16Modbus(empty), 0xFFFF);
    EXPECT_EQ(LrcModbus(empty), 0);
    const TWuvoBuffer three = bytes({1, 2, 3});
    EXPECT_EQ(Crc16Modbus(three, 1, -3), 0xFFFF); // last normalises to 0
    EXPECT_EQ(LrcModbus(three, 1, -3), 0);
}

TEST(Checksums, SubrangeMatchesTheSameBytesAlone) {
    const TWuvoBuffer framed = bytes({0xAA, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0xBB});
    // Bounds are 1-based and inclusive: 2..7 covers the six request bytes between 0xAA and 0xBB.
    EXPECT_EQ(Crc16Modbus(framed, 2, 7), 0x0A84);
    // Negative bounds count from the ends, so -1 and -1 drop one byte at each end and leave the
    // same six bytes.
    EXPECT_EQ(Crc16Modbus(framed, -1, -1), 0x0A84);
    EXPECT_EQ(LrcModbus(framed, -1, -1), 0xFB);
}

TEST(Ranges, NormalisationTable) {
    const TWuvoBuffer ten(10, '\0');
    struct Case {
        int first, last, wantFirst, wantLast;
    } cases[] = {
        {-1, -2, 2, 8},   // skip one at each end... and one more at the back
        {0, 0, 1, 10},    // whole frame
        {3, 5, 3, 5},     // plain
        {12, 20, 10, 10}, // capped at the length
        {9, 4, 4, 4},     // first capped at last
        {1, -15, 1, 0},   // last never below 0; first stays at least 1
        {-20, 0, 10, 10},
    };
    for (const Case& c : cases) {
        // Last is normalised first because first is capped at it. A value of 0 means the full
        // length, a negative value counts back from the length and is raised to 0 if needed, and a
        // value past the end is lowered to the length.
        const int last = NormalizeLastIndex(ten, c.last);
        EXPECT_EQ(last, c.wantLast) << c.first << "," << c.last;
        // A negative first skips that many bytes, so -1 gives 2. The result is then capped at last
        // but kept at least 1. In the -20 row, 21 is cut to 10.
        EXPECT_EQ(NormalizeFirstIndex(ten, c.first, last), c.wantFirst) << c.first << "," << c.last;
    }
}

TEST(FrameBuilding, AppendRoutines) {
    TWuvoBuffer f;
    // Without the flag a word goes high byte first (12 34); with true it goes low byte first (34
    // 12).
    AppendWord(f, 0x1234);
    AppendWord(f, 0x1234, true);
    // Only the low byte is kept, so 0x1FF writes FF.
    AppendByte(f, 0x1FF);
    // Two uppercase hex characters are written, so 0x0A gives '0' 'A'.
    AppendHexByte(f, 0x0A);
    AppendHexByte(f, 0xFF);
    AppendWord(f, -2); // low 16 bits: FF FE
    AppendText(f, QByteArray("\r\n"));
    EXPECT_EQ(f, bytes({0x12, 0x34, 0x34, 0x12, 0xFF, '0', 'A', 'F', 'F', 0xFF, 0xFE, '\r', '\n'}));
    EXPECT_EQ(SwapBytes(0x1234), 0x3412);
    EXPECT_EQ(MakeWord(0xAB, 0xCD), 0xABCD);
}

TEST(FrameReading, ReadWordMissingSecondByteMovesCursorByOne) {
    const TWuvoBuffer f = bytes({1, 2, 3});
    int cursor = 3;
    quint16 w = 99;
    // At cursor 3 the first byte exists but the second does not. The read fails and zeroes w, yet
    // the cursor still moves past the byte it read.
    EXPECT_FALSE(ReadWord(f, cursor, w));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(cursor, 4);

    cursor = 1;
    ASSERT_TRUE(ReadWord(f, cursor, w));
    EXPECT_EQ(w, 0x0102);
    EXPECT_EQ(cursor, 3);
}

TEST(FrameReading, ReadByteBounds) {
    const TWuvoBuffer f = bytes({7});
    quint8 b = 5;
    // Cursor 0, a negative cursor and one past the end all fail, zero the output and leave the
    // cursor as it was.
    for (int bad : {0, -1, 2}) {
        int cursor = bad;
        EXPECT_FALSE(ReadByte(f, cursor, b));
        EXPECT_EQ(b, 0);
        EXPECT_EQ(cursor, bad);
    }
    int cursor = 1;
    EXPECT_TRUE(ReadByte(f, cursor, b));
    EXPECT_EQ(b, 7);
    EXPECT_EQ(cursor, 2);
}

TEST(FrameReading, FailedExpectAndMatchRestoreCursors) {
    const TWuvoBuffer a = bytes({0x01, 0x03, 0x12, 0x34});
    const TWuvoBuffer b = bytes({0x01, 0x04, 0x12, 0x35});
    int ca = 1;
    EXPECT_FALSE(ExpectByte(a, ca, 0x02));
    EXPECT_EQ(ca, 1);
    EXPECT_TRUE(ExpectByte(a, ca, 0x01));
    EXPECT_EQ(ca, 2);

    ca = 1;
    int cb = 1;
    // Each buffer has its own cursor. 01 matches 01 and both move to 2; then 03 against 04 fails
    // and both stay at 2.
    EXPECT_TRUE(MatchBytes(a, b, ca, cb));
    EXPECT_FALSE(MatchBytes(a, b, ca, cb));
    EXPECT_EQ(ca, 2);
    EXPECT_EQ(cb, 2);

    ca = 3;
    cb = 3;
    // 0x1234 and 0x1235 differ only in the low byte, yet both cursors go back to 3.
    EXPECT_FALSE(MatchWords(a, b, ca, cb));
    EXPECT_EQ(ca, 3);
    EXPECT_EQ(cb, 3);
    // cb = 3 resets the second cursor inside the call.
    EXPECT_TRUE(MatchWords(a, a, ca, cb = 3));
    EXPECT_EQ(ca, 5);

    int cw = 3;
    EXPECT_FALSE(ExpectWord(a, cw, 0x1235));
    EXPECT_EQ(cw, 3);
    EXPECT_TRUE(ExpectWord(a, cw, 0x1234));
    EXPECT_EQ(cw, 5);
    // A word cut short restores the cursor too (only ReadWord itself does not).
    cw = 4;
    EXPECT_FALSE(ExpectWord(a, cw, 0x3400));
    EXPECT_EQ(cw, 4);
}

TEST(FrameReading, ReadHexByteTable) {
    struct Case {
        const char* text;
        int cursor;
        bool ok;
        int value;
        int cursorAfter;
    } cases[] = {
        {"7F", 1, true, 127, 3}, {"7f", 1, true, 127, 3}, {":0A", 2, true, 10, 4},
        {"zz", 1, true, 0, 3},   {"7", 1, false, 55, 1},  {"7F", 2, false, 55, 2},
    };
    // Case does not matter, and non-hex characters still succeed as 0. A pair cut short fails,
    // leaves the output at 55 rather than zeroing it as ReadByte does, and does not move the
    // cursor.
    for (const Case& c : cases) {
        const TWuvoBuffer f(c.text);
        int cursor = c.cursor;
        quint8 v = 55;
        EXPECT_EQ(ReadHexByte(f, cursor, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(cursor, c.cursorAfter) << c.text;
    }
}

TEST(Trace, HexDumpLine) {
    // Each byte shows as 0x.. followed by its character in parentheses, with a dot for 0x00. The
    // count limits how many bytes are shown (2 of 3), and a count past the end shows them all.
    EXPECT_EQ(HexDumpText(bytes({0x41, 0x00, 0x7F}), 2, QStringLiteral("TX: ")),
              QStringLiteral("TX: 0x41 (A) 0x00 (.) "));
    EXPECT_EQ(HexDumpText(bytes({0x41}), 5, QStringLiteral("X")), QStringLiteral("X0x41 (A) "));
}

} // namespace
