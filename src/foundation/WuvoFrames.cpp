/*
 * Builds frames byte by byte, reads them back through 1-based cursors, computes the Modbus CRC-16
 * and LRC over inclusive ranges and sends trace text to the link category. Read functions take the
 * byte at cursor-1 and step the cursor. Expect and Match functions are built on them and put every
 * cursor back on a mismatch, so a caller can try one layout and fall back to another. Both
 * checksums normalize the last index before the first, because the first index is clamped to the
 * last.
 */
#include "WuvoFrames.h"

#include "Logging.h"
#include "WuvoShared.h"

#include <cstdarg>
#include <cstdio>

void AppendByte(TWuvoBuffer& frame, int value) {
    frame.append(static_cast<char>(value & 0xFF));
}

void AppendHexByte(TWuvoBuffer& frame, quint8 value) {
    static const char digits[] = "0123456789ABCDEF";
    frame.append(digits[value >> 4]);
    frame.append(digits[value & 0x0F]);
}

void AppendText(TWuvoBuffer& frame, const QByteArray& text) {
    frame.append(text);
}

// Big-endian unless swap: 0x1234 appends 0x12 then 0x34, and with swap 0x34 then 0x12.
void AppendWord(TWuvoBuffer& frame, int value, bool swap) {
    quint16 w = static_cast<quint16>(value & 0xFFFF);
    if (swap)
        w = SwapBytes(w);
    AppendByte(frame, w >> 8);
    AppendByte(frame, w & 0xFF);
}

quint16 SwapBytes(quint16 word) {
    return static_cast<quint16>((word << 8) | (word >> 8));
}

quint16 MakeWord(quint8 high, quint8 low) {
    return static_cast<quint16>(high * 256 + low);
}

// Valid cursors run from 1 to the frame's size; value is 0 on any failure, a cursor of 0 included.
bool ReadByte(const TWuvoBuffer& frame, int& cursor, quint8& value) {
    value = 0;
    if (cursor < 1 || cursor > frame.size())
        return false;
    value = static_cast<quint8>(frame.at(cursor - 1));
    ++cursor;
    return true;
}

bool ReadWord(const TWuvoBuffer& frame, int& cursor, quint16& value) {
    value = 0;
    quint8 hi = 0;
    quint8 lo = 0;
    if (!ReadByte(frame, cursor, hi))
        return false;
    if (!ReadByte(frame, cursor, lo))
        return false; // the cursor has moved past the high byte
    value = MakeWord(hi, lo);
    return true;
}

// Two characters are needed, at cursor and cursor+1 in 1-based terms, so a frame of 5 accepts
// cursor 4 but not 5; the cursor moves by two.
bool ReadHexByte(const TWuvoBuffer& frame, int& cursor, quint8& value) {
    if (cursor < 1 || cursor + 1 > frame.size())
        return false;
    const int hi = HexDigitValue(QChar::fromLatin1(frame.at(cursor - 1)));
    const int lo = HexDigitValue(QChar::fromLatin1(frame.at(cursor)));
    // A pair that is not hexadecimal reads as 0 and still succeeds;
    // the LRC over the decoded ASCII frame is what catches corruption.
    value = (hi < 0 || lo < 0) ? 0 : static_cast<quint8>(hi * 16 + lo);
    cursor += 2;
    return true;
}

bool ExpectByte(const TWuvoBuffer& frame, int& cursor, quint8 value) {
    const int saved = cursor;
    quint8 got = 0;
    if (ReadByte(frame, cursor, got) && got == value)
        return true;
    cursor = saved;
    return false;
}

// Restoring the saved cursor also undoes the step ReadWord leaves when only its low byte is
// missing.
bool ExpectWord(const TWuvoBuffer& frame, int& cursor, quint16 value) {
    const int saved = cursor;
    quint16 got = 0;
    if (ReadWord(frame, cursor, got) && got == value)
        return true;
    cursor = saved;
    return false;
}

bool MatchBytes(const TWuvoBuffer& a, const TWuvoBuffer& b, int& cursorA, int& cursorB) {
    const int savedA = cursorA;
    const int savedB = cursorB;
    quint8 value = 0;
    if (ReadByte(a, cursorA, value) && ExpectByte(b, cursorB, value))
        return true;
    cursorA = savedA;
    cursorB = savedB;
    return false;
}

bool MatchWords(const TWuvoBuffer& a, const TWuvoBuffer& b, int& cursorA, int& cursorB) {
    const int savedA = cursorA;
    const int savedB = cursorB;
    quint16 value = 0;
    if (ReadWord(a, cursorA, value) && ExpectWord(b, cursorB, value))
        return true;
    cursorA = savedA;
    cursorB = savedB;
    return false;
}

// 0 means the frame's end and a negative value counts back from it: on a frame of 8, -2 gives 6
// and -20 gives 0. Anything past the end is cut to the length.
int NormalizeLastIndex(const TWuvoBuffer& frame, int last) {
    const int length = static_cast<int>(frame.size());
    int result = last;
    if (last == 0)
        result = length;
    else if (last < 0)
        result = qMax(0, length + last);
    return qMin(result, length);
}

// 0 means the first byte, and a negative value skips that many bytes, so -2 gives 3. The result
// never passes normalizedLast or the length yet is at least 1, so an empty frame yields first 1
// with last 0.
int NormalizeFirstIndex(const TWuvoBuffer& frame, int first, int normalizedLast) {
    const int length = static_cast<int>(frame.size());
    int result = first;
    if (first == 0)
        result = 1;
    else if (first < 0)
        result = -first + 1;
    result = qMin(result, normalizedLast);
    result = qMin(result, length);
    return qMax(result, 1);
}

// Modbus CRC: start at 0xFFFF, fold in each byte, then shift right eight times with the reflected
// polynomial 0xA001. For an 8-byte RTU frame, last -2 covers bytes 1 to 6. An empty range returns
// the initial 0xFFFF.
quint16 Crc16Modbus(const TWuvoBuffer& frame, int first, int last) {
    const int to = NormalizeLastIndex(frame, last);
    const int from = NormalizeFirstIndex(frame, first, to);
    quint16 crc = 0xFFFF;
    if (to < from)
        return crc;
    for (int i = from; i <= to; ++i) {
        crc ^= static_cast<quint8>(frame.at(i - 1));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001)
                            : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

// Sums the bytes modulo 256 and returns the two's complement, so sum plus LRC is 0: bytes 0x01 and
// 0x03 sum to 4, giving 0xFC. An empty range gives 0.
quint8 LrcModbus(const TWuvoBuffer& frame, int first, int last) {
    const int to = NormalizeLastIndex(frame, last);
    const int from = NormalizeFirstIndex(frame, first, to);
    quint8 sum = 0;
    if (to < from)
        return 0;
    for (int i = from; i <= to; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(frame.at(i - 1)));
    return static_cast<quint8>(-sum);
}

void DebugOutput(const QString& text) {
    if (text.isEmpty())
        return;
    qCDebug(lcLink).noquote() << text;
}

void DebugFormat(const char* format, ...) {
    if (!format)
        return;
    // vsnprintf cuts output longer than 1023 characters; the bytes are read in the local 8-bit
    // encoding.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    DebugOutput(QString::fromLocal8Bit(buffer));
}

// Each byte becomes two lowercase hex digits and its character in parentheses, '.' outside
// printable ASCII 32 to 126: 'A' gives "0x41 (A) ". A count of 0 or less leaves just the caption.
QString HexDumpText(const QByteArray& data, int count, const QString& caption) {
    QString line = caption;
    const int n = qMin(count, static_cast<int>(data.size()));
    for (int i = 0; i < n; ++i) {
        const quint8 b = static_cast<quint8>(data.at(i));
        line += QStringLiteral("0x%1 (").arg(b, 2, 16, QChar('0'));
        line += (b >= 32 && b <= 126) ? QChar(b) : QChar('.');
        line += QStringLiteral(") ");
    }
    return line;
}

void DebugHexDump(const QByteArray& data, int count, const QString& caption) {
    DebugOutput(HexDumpText(data, count, caption));
}
