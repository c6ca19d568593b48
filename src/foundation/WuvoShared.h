#pragma once
// The shared plain routines of the program: frames and checksums
// (WuvoFrames.h), number text, hexadecimal text, text cutting and filling,
// durations, waiting, and the 8-bit text files (TextFile.h).

#include "Fixed4.h"
#include "TextFile.h"
#include "WuvoFrames.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>
#include <bitset>

// ---------------------------------------------------------------- types

using TWuvoStringArray = QStringList;

enum TWuvoTimeUnits { wtuUsec, wtuMsec, wtuSec, wtuMin, wtuHour };

struct TWuvoPrefixSuffix {
    QByteArray BufferText; // the affix as 8-bit text (not consulted)
    QString Text;
    bool IsPrefix;
};
// Searched in this order: "h" (suffix), "0x" (prefix), "$" (prefix).
extern const TWuvoPrefixSuffix HexAffixes[3];

// A set of 8-bit character codes; characters above 255 are never members.
using TCharSet = std::bitset<256>;
TCharSet MakeCharSet(const QString& members);
TCharSet CharRange(char from, char to);
extern const TCharSet HexDigitSet; // 0-9 A-F a-f

// Option bit 0 of the number routines: set = invariant form (point as decimal
// separator, no grouping); clear = the program's locale form.
inline constexpr quint8 nfInvariant = 0x01;
inline constexpr quint8 nfLocale = 0x00;

// ---------------------------------------------------------------- number format

// The separators the locale form uses. Filled at start by ReadLocaleSeparators
// (they never coincide); tests set them directly.
struct TNumberFormat {
    QChar DecimalSeparator = QChar('.');
    QChar ThousandSeparator = QChar(',');
};
TNumberFormat& ProgramNumberFormat();

// The locale's decimal separator, then its thousand separator, for key filters
// and number entry; "." and "," when the locale uses one character for both.
extern QChar DecimalSeparators[2];

// Reads the separators of the system locale into ProgramNumberFormat and
// DecimalSeparators; a locale whose two separators are the same character
// yields "." and ",".
void ReadLocaleSeparators();
// The same rule for given separators (tests and ReadLocaleSeparators).
void ApplyLocaleSeparators(QChar decimalSeparator, QChar thousandSeparator);

// ---------------------------------------------------------------- number parsing

int TextToInt(const QString& text, int defaultValue, quint8 options = nfLocale);
int TextToIntClamped(const QString& text, int defaultValue, int minimum, quint8 options,
                     int maximum);
QString NormalizeIntegerText(const QString& text, int minimum, int maximum, quint8 options,
                             int defaultValue);
long double TextToExtended(const QString& text, quint8 options, long double defaultValue);
qint64 TextToTruncated(const QString& text, quint32 defaultValue, quint8 options);
Fixed4 TextToFixed4(const QString& text, quint8 options, Fixed4 defaultValue);
QString ToInvariantFloatText(const QString& text);
QString StripThousands(const QString& text);

// ---------------------------------------------------------------- number formatting

QString FormatFloatText(int width, int decimals, quint8 options, double value);
QString FormatExtendedText(int width, int decimals, quint8 options, long double value);
QString FormatFixed4(int width, int decimals, quint8 options, Fixed4 value);
QString IntegerToText(qint64 value, int width = 0, quint8 options = nfInvariant);

// ---------------------------------------------------------------- hexadecimal text

// The value of one hexadecimal digit, -1 for any other character.
int HexDigitValue(QChar c);
QString NormalizeHexText(const QString& text);
qint64 HexTextToInt64(const QString& text, bool normalize, qint64 defaultValue);

// ---------------------------------------------------------------- time and waiting

// Waits without freezing the windows: turns of 1 ms sleeps (the last one only
// what remains, at least one whole turn), pending events handled every 50
// turns and once at the end; stops early when *cancel becomes true.
void WaitMilliseconds(quint16 milliseconds, const volatile bool* cancel = nullptr);

// A duration as a time of day (a date-time value without a date).
using TDateTime = double; // in days: a time of day is the fraction of one day
TDateTime MillisecondsToDateTime(quint32 milliseconds);
TDateTime MicrosecondsToDateTime(qint64 microseconds);
void DivideOut(quint32& value, int& quotient, quint16 divisor, bool reset);
// Flags: bit 0 always hours, bit 1 always minutes and seconds, bit 2 long form.
QString FormatDuration(quint8 flags, TDateTime value);
// Formats a time of day with a pattern of h hh n nn s ss z zzz and 'literal' parts.
QString FormatTimePattern(const QString& pattern, TDateTime value);
struct TVersionParts {
    quint8 low;    // value mod 100
    quint8 middle; // (value mod 10000) div 100
    quint8 high;   // value div 10000
};
TVersionParts SplitVersionNumber(quint16 value);

// ---------------------------------------------------------------- text

// Removes leading and trailing blanks and control characters (codes up to 32),
// the trimming every routine here applies.
QString TrimText(const QString& text);
QString TrimLeftText(const QString& text);
QString TrimRightText(const QString& text);
QString ReplacePlaceholders(const QString& text, const TWuvoStringArray& items);
// Options: bit 0 keep the remainder as a last part, bit 1 skip empty parts,
// bit 2 trim. True when a part was appended; text keeps what was not consumed.
bool SplitText(const QString& delimiter, QString& text, TWuvoStringArray& parts, quint8 options);
void AppendWithSeparator(QString& text, const QString& item, const QString& separator);
void CutLeft(QString& text, int count, QString& left);
// Remove the affix once when the text carries it (case is ignored); false
// when it does not, or when the affix is empty.
bool StripPrefix(QString& text, const QString& affix);
bool StripSuffix(QString& text, const QString& affix);
bool IsCharInSet(QChar c, const TCharSet& set);
QString RemoveChars(const QString& text, const TCharSet& set);
// The text with the letters a to z in upper case and every other character
// unchanged: the case folding of the file readers' keys, which must not
// depend on the locale.
QString AsciiUpperCase(const QString& text);
bool IsAsciiDigit(QChar c);

// ---------------------------------------------------------------- files

// Copies a file; false when either name is empty, the source is not a file,
// the target exists and failIfExists is set, or the copy fails. An existing
// target is replaced only once the copy is complete, so a failed copy leaves
// it as it was.
bool CopyFileTo(const QString& source, const QString& target, bool failIfExists);
