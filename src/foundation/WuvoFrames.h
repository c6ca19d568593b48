#pragma once
// Building and taking apart the byte frames of the Modbus link, the two Modbus
// checksums and the trace output. Cursors and byte ranges are 1-based, as the
// frame layouts of the protocol are written down that way.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One frame: one byte per character, any byte value.
using TWuvoBuffer = QByteArray;

// Building.
void AppendByte(TWuvoBuffer& frame, int value);
void AppendHexByte(TWuvoBuffer& frame, quint8 value);
void AppendText(TWuvoBuffer& frame, const QByteArray& text);
void AppendWord(TWuvoBuffer& frame, int value, bool swap = false);
quint16 SwapBytes(quint16 word);
quint16 MakeWord(quint8 high, quint8 low);

// Reading; each advances the cursor on success and leaves it on failure
// (except ReadWord when only its second byte is missing).
bool ReadByte(const TWuvoBuffer& frame, int& cursor, quint8& value);
bool ReadWord(const TWuvoBuffer& frame, int& cursor, quint16& value);
bool ReadHexByte(const TWuvoBuffer& frame, int& cursor, quint8& value);
bool ExpectByte(const TWuvoBuffer& frame, int& cursor, quint8 value);
bool ExpectWord(const TWuvoBuffer& frame, int& cursor, quint16 value);
bool MatchBytes(const TWuvoBuffer& a, const TWuvoBuffer& b, int& cursorA, int& cursorB);
bool MatchWords(const TWuvoBuffer& a, const TWuvoBuffer& b, int& cursorA, int& cursorB);

// Byte ranges: first and last are 1-based and inclusive; 0 and negative
// values count from the ends as described in the implementation.
int NormalizeLastIndex(const TWuvoBuffer& frame, int last);
int NormalizeFirstIndex(const TWuvoBuffer& frame, int first, int normalizedLast);
quint16 Crc16Modbus(const TWuvoBuffer& frame, int first = 0, int last = 0);
quint8 LrcModbus(const TWuvoBuffer& frame, int first = 0, int last = 0);

// Trace lines to the logging category "zolan.link".
void DebugOutput(const QString& text);
// printf-style; a format that cannot be applied sends nothing.
void DebugFormat(const char* format, ...);
void DebugHexDump(const QByteArray& data, int count, const QString& caption);
QString HexDumpText(const QByteArray& data, int count, const QString& caption);
