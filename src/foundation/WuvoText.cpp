// Text cutting and filling, placeholders, and 8-bit character sets.

#include "WuvoShared.h"

// Each entry pairs the affix as wide text with whether it is written before the digits (true) or
// after them (false).
const TWuvoPrefixSuffix HexAffixes[3] = {
    {QByteArray("h"), QStringLiteral("h"), false},
    {QByteArray("0x"), QStringLiteral("0x"), true},
    {QByteArray("$"), QStringLiteral("$"), true},
};

// Characters with codes of 256 or more are dropped without notice, so MakeCharSet("aé€") holds 'a'
// and 'é' (233) but not the euro sign.
TCharSet MakeCharSet(const QString& members) {
    TCharSet set;
    for (QChar c : members) {
        if (c.unicode() < 256)
            set.set(c.unicode());
    }
    return set;
}

TCharSet CharRange(char from, char to) {
    TCharSet set;
    // Both bounds are read as unsigned bytes, so a range can reach '\xFF'; when from lies above
    // to, the set stays empty.
    for (int c = static_cast<unsigned char>(from); c <= static_cast<unsigned char>(to); ++c)
        set.set(static_cast<size_t>(c));
    return set;
}

const TCharSet HexDigitSet = CharRange('0', '9') | CharRange('A', 'F') | CharRange('a', 'f');

bool IsCharInSet(QChar c, const TCharSet& set) {
    // The bound check comes first, so test never gets an index above 255, which std::bitset would
    // reject with std::out_of_range.
    return c.unicode() < 256 && set.test(c.unicode());
}

QString RemoveChars(const QString& text, const TCharSet& set) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!IsCharInSet(c, set))
            result += c;
    }
    return result;
}

namespace {
// Space and every code below it count as blank: tab, CR, LF and NUL. The non-breaking space (160)
// and other Unicode spaces do not, so these routines differ from QString::trimmed.
bool isBlank(QChar c) {
    return c.unicode() <= 32;
}
} // namespace

QString TrimLeftText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    return text.mid(i);
}

QString TrimRightText(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && isBlank(text.at(n - 1)))
        --n;
    return text.left(n);
}

QString TrimText(const QString& text) {
    return TrimRightText(TrimLeftText(text));
}

QString AsciiUpperCase(const QString& text) {
    // Only the codes 'a' to 'z' are shifted down by 32; "é" stays as it is, unlike
    // QString::toUpper.
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return upper;
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString ReplacePlaceholders(const QString& text, const TWuvoStringArray& items) {
    QString result = text;
    // Placeholders are numbered from 1, and case is ignored: with items {"a","b"}, "%p1%" and
    // "%P2%" become "a" and "b". The trailing '%' keeps "%p1%" from matching inside "%p10%". Items
    // are applied in order to the growing result, so an item that itself contains "%p2%" is
    // replaced by the next item.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString placeholder =
            QStringLiteral("%p") + QString::number(i + 1) + QLatin1Char('%');
        result.replace(placeholder, items.at(i), Qt::CaseInsensitive);
    }
    return result;
}

namespace {

// Trims the text's ends, except an end that starts or ends with the
// delimiter (so a blank delimiter is not trimmed away).
void trimAround(QString& text, const QString& delimiter) {
    if (!text.startsWith(delimiter))
        text = TrimLeftText(text);
    if (!text.endsWith(delimiter))
        text = TrimRightText(text);
}

// Cuts the part before the first delimiter off the text; false when no
// delimiter is left.
bool nextToken(const QString& delimiter, QString& text, QString& token, bool trim) {
    if (trim)
        trimAround(text, delimiter);
    const qsizetype at = text.indexOf(delimiter);
    if (at < 0)
        return false;
    token = text.left(at);
    if (trim)
        token = TrimText(token);
    // The delimiter is consumed with the token, and the remainder is trimmed again so that the
    // next call starts at the next token.
    text.remove(0, at + delimiter.size());
    if (trim)
        trimAround(text, delimiter);
    return true;
}

} // namespace

bool SplitText(const QString& delimiter, QString& text, TWuvoStringArray& parts, quint8 options) {
    const bool keepRemainder = (options & 0x01) != 0;
    const bool skipEmpty = (options & 0x02) != 0;
    const bool trim = (options & 0x04) != 0;
    // parts is cleared first, so after a false result it is empty.
    parts.clear();
    TWuvoStringArray found;
    // An empty delimiter would match everywhere without consuming anything.
    while (!delimiter.isEmpty() && !text.isEmpty()) {
        QString token;
        if (!nextToken(delimiter, text, token, trim))
            break;
        if (!(token.isEmpty() && skipEmpty))
            found.append(token);
    }
    if (keepRemainder && !(text.isEmpty() && skipEmpty))
        found.append(text);
    if (found.isEmpty())
        return false;
    parts = found;
    return true;
}

void AppendWithSeparator(QString& text, const QString& item, const QString& separator) {
    if (!text.isEmpty())
        text += separator;
    text += item;
}

void CutLeft(QString& text, int count, QString& left) {
    left.clear();
    if (text.isEmpty() || count <= 0)
        return;
    // A count beyond the length moves the whole text into left and leaves text empty.
    left = text.left(count);
    text.remove(0, count);
}

bool StripPrefix(QString& text, const QString& affix) {
    // Case is ignored, so "0XFF" stripped of "0x" leaves "FF".
    if (affix.isEmpty() || !text.startsWith(affix, Qt::CaseInsensitive))
        return false;
    text.remove(0, affix.size());
    return true;
}

bool StripSuffix(QString& text, const QString& affix) {
    if (affix.isEmpty() || !text.endsWith(affix, Qt::CaseInsensitive))
        return false;
    text.chop(affix.size());
    return true;
}
