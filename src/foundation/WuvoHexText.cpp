// Hexadecimal number text with the affixes users type: "10h", "0x10", "$10".

#include "WuvoShared.h"

// Only ASCII digits and letters A to F in either case count; every other character gives -1.
int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

namespace {

// "$" followed by up to 16 significant hexadecimal digits (read as the bits
// of a 64-bit value), or plain decimal digits.
bool parseInt64(const QString& text, qint64& value) {
    // Leading zeros add no bits, so any number of them is accepted, but a seventeenth significant
    // digit fails; "$FFFFFFFFFFFFFFFF" reads as -1.
    if (text.startsWith(QLatin1Char('$'))) {
        if (text.size() == 1)
            return false;
        quint64 bits = 0;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const int digit = HexDigitValue(text.at(i));
            if (digit < 0 || (bits >> 60) != 0)
                return false;
            bits = (bits << 4) | static_cast<quint64>(digit);
        }
        value = static_cast<qint64>(bits);
        return true;
    }
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    // The first character must be a digit, so a sign or a leading space is refused.
    if (!ok || text.isEmpty() || text.at(0) < QLatin1Char('0') || text.at(0) > QLatin1Char('9'))
        return false;
    value = parsed;
    return true;
}

} // namespace

// After the affixes come off, every non-hex character is dropped. The '$' is added only when an
// affix was removed or a letter digit remains, so "1A" becomes "$1A" (26) while "10" stays decimal
// 10.
QString NormalizeHexText(const QString& text) {
    QString result = text;
    bool stripped = false;
    for (const TWuvoPrefixSuffix& affix : HexAffixes) {
        if (affix.IsPrefix ? StripPrefix(result, affix.Text) : StripSuffix(result, affix.Text))
            stripped = true;
    }
    if (result.isEmpty())
        result = QStringLiteral("0");
    QString digits;
    bool letter = false;
    for (QChar c : std::as_const(result)) {
        if (HexDigitValue(c) < 0)
            continue;
        digits += c;
        letter = letter || c.isLetter();
    }
    if (stripped || letter)
        digits.prepend(QLatin1Char('$'));
    return digits;
}

// Without normalize the text is always read as hex: "10" gives 16, and any non-hex character
// yields defaultValue.
qint64 HexTextToInt64(const QString& text, bool normalize, qint64 defaultValue) {
    QString value = TrimText(text);
    if (value.isEmpty())
        return defaultValue;
    if (normalize)
        value = NormalizeHexText(value);
    else if (!value.startsWith(QLatin1Char('$')))
        value.prepend(QLatin1Char('$'));
    qint64 result = 0;
    return parseInt64(value, result) ? result : defaultValue;
}
