#include "TextEncoding.h"

#include "TextFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// The code point at i (a surrogate pair counts as one) and its length.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype& length) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    length = 1;
    return c.unicode();
}

bool fits(const QString& one) {
    // The encoder writes '?' for what it lacks; a '?' of the text itself is
    // no loss.
    return one == QStringLiteral("?") || EncodeWindows1252(one) != "?";
}

// The bytes as UTF-8; what cannot be decoded becomes U+FFFD and makes valid
// false. Every character is kept: Qt's decoders drop a byte-order mark at
// the start unless told otherwise, but the one mark that tells the encoding
// is taken off before, and a mark after it is the text's own.
QString decodeUtf8(QByteArrayView bytes, bool& valid) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    valid = !utf8.hasError();
    return text;
}

// The text the bytes are as UTF-8, when they are valid UTF-8.
std::optional<QString> validUtf8(const QByteArray& bytes) {
    bool valid = false;
    QString text = decodeUtf8(bytes, valid);
    if (!valid)
        return std::nullopt;
    return text;
}

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

} // namespace

bool FitsWindows1252(const QString& text) {
    return CharactersOutsideWindows1252(text).isEmpty();
}

QString CharactersOutsideWindows1252(const QString& text) {
    QString lost;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const char32_t u = codePointAt(text, i, length);
        // Latin-1 and ASCII are the code page's own; only the rest is looked up.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        const QString one = text.mid(i, length);
        if (!fits(one) && !lost.contains(one))
            lost += one;
    }
    return lost;
}

QByteArray EncodeWindows1252OrUtf8(const QString& text) {
    if (FitsWindows1252(text)) {
        const QByteArray bytes = EncodeWindows1252(text);
        // Windows-1252 bytes that happen to be valid UTF-8 would read back as
        // other characters: those few texts go out as UTF-8 too.
        if (isAscii(bytes) || !validUtf8(bytes))
            return bytes;
    }
    return Utf8Bom + text.toUtf8();
}

QString DecodeWindows1252OrUtf8(const QByteArray& bytes) {
    if (bytes.startsWith(Utf8Bom)) {
        bool valid = false;
        return decodeUtf8(QByteArrayView(bytes).sliced(Utf8Bom.size()), valid);
    }
    if (std::optional<QString> text = validUtf8(bytes))
        return *text;
    return DecodeWindows1252(bytes);
}
