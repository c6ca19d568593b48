#pragma once
// Text that must survive any language. The program's exchanged files stay
// Windows-1252 (TextFile.h); text kept only by this program, such as the
// event log, is written in Windows-1252 while every character fits, so files
// written before read and write back byte for byte, and as UTF-8 with a
// byte-order mark once a character does not (a Cyrillic month name, a
// Japanese AM/PM text).

#include <QByteArray>
#include <QString>

// True when every character of text has a Windows-1252 byte.
bool FitsWindows1252(const QString& text);
// The characters of text that Windows-1252 lacks, each once, in order of
// first appearance ("" when the text fits).
QString CharactersOutsideWindows1252(const QString& text);

// Windows-1252 bytes when the text fits, else the UTF-8 byte-order mark and
// UTF-8. The rare text whose Windows-1252 bytes are valid UTF-8 ("Ã©") goes
// out as UTF-8 as well, so that every text reads back as it was written.
QByteArray EncodeWindows1252OrUtf8(const QString& text);
// A byte-order mark: UTF-8 (what cannot be decoded becomes U+FFFD); that one
// mark belongs to the encoding and is dropped, a second mark after it is the
// text's first character (U+FEFF), so a text read and written again keeps
// every character. Else bytes that are valid UTF-8: UTF-8; else
// Windows-1252. Pure ASCII reads the same in all three; a Windows-1252 text
// with bytes from 0x80 up is valid UTF-8 only by a rare accident (an
// accented capital followed by one to three bytes of the 0x80-0xBF block, as
// in "Ã©").
QString DecodeWindows1252OrUtf8(const QByteArray& bytes);
