/*
 * Parses and checks the update server's JSON info file: a dotted numeric version, optional
 * what's-new text and an optional list of files. Each file entry is checked field by field for its
 * name, address, size and SHA-256 before it is accepted. Any failed check refuses the whole file
 * and puts the reason in the caller's error text. CompareVersions and IsUpdateAvailable then
 * decide whether the parsed version is newer than the running one.
 */
#include "UpdateInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Lets a refusal be written as one return; a null error pointer just skips the text.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

std::optional<QList<quint64>> versionParts(const QString& version) {
    if (version.isEmpty())
        return std::nullopt;
    QList<quint64> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        // Parts of at most 9 digits fit a quint64 without overflow. An empty part, as in "1..2" or
        // "1.", refuses the version.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        parts.append(part.toULongLong());
    }
    return parts;
}

// A file entry, checked field by field.
bool readFile(const QJsonValue& value, const QUrl& base, UpdateFile& file, QString* error) {
    if (!value.isObject())
        return fail(error, QStringLiteral("a file entry is no object"));
    const QJsonObject entry = value.toObject();
    file.name = entry.value(QStringLiteral("name")).toString();
    if (!IsPlainFileName(file.name))
        return fail(error, QStringLiteral("a file name is not a plain name"));

    const QJsonValue url = entry.value(QStringLiteral("url"));
    if (!url.isString() || url.toString().isEmpty())
        return fail(error, QStringLiteral("a file has no address"));
    file.url = base.resolved(QUrl(url.toString(), QUrl::StrictMode));
    const QString scheme = file.url.scheme().toLower();
    if (!file.url.isValid() || file.url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return fail(error, QStringLiteral("a file address is not http or https"));
    // Credentials travel only as the update's settings, never in an address.
    file.url.setUserInfo(QString());

    const QJsonValue size = entry.value(QStringLiteral("size"));
    const double bytes = size.toDouble(-1);
    // The size must be a JSON number between 0 and MaxUpdateFileBytes with no fraction; 10.5 fails
    // the round trip through qint64.
    if (!size.isDouble() || bytes < 0 || bytes > double(MaxUpdateFileBytes) ||
        bytes != double(qint64(bytes)))
        return fail(error, QStringLiteral("a file size is not a whole number in range"));
    file.size = qint64(bytes);

    const QString hex = entry.value(QStringLiteral("sha256")).toString();
    const QByteArray digest = QByteArray::fromHex(hex.toLatin1());
    // fromHex skips characters that are not hex digits, so the round-trip comparison refuses them.
    // Uppercase digits are accepted.
    if (hex.size() != 64 || digest.size() != 32 || digest.toHex() != hex.toLatin1().toLower())
        return fail(error, QStringLiteral("a file digest is not 64 hexadecimal digits"));
    file.sha256 = digest;
    return true;
}

} // namespace

bool IsPlainFileName(const QString& name) {
    // Refuses empty names and the two directory names that would escape or reuse the download
    // folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Names are limited to 255 bytes of UTF-8.
    if (name.toUtf8().size() > 255)
        return false;
    // Any slash or backslash, control character or DEL refuses the name, so a name can never reach
    // another folder.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    return true;
}

std::optional<int> CompareVersions(const QString& a, const QString& b) {
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    const qsizetype count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        // Missing parts count as zero, so "1.2" equals "1.2.0". "1.10" is newer than "1.9" because
        // the parts compare as numbers, not as text.
        const quint64 x = i < left->size() ? left->at(i) : 0;
        const quint64 y = i < right->size() ? right->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool IsUpdateAvailable(const UpdateInfo& info, const QString& current) {
    const std::optional<int> order = CompareVersions(info.version, current);
    // An info file that cannot be compared, or that lists no files, never counts as an update.
    return order && *order > 0 && !info.files.isEmpty();
}

std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& text, const QUrl& base,
                                          QString* error) {
    if (text.size() > MaxUpdateInfoBytes) {
        fail(error, QStringLiteral("the info file is too large"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, QStringLiteral("the info file is not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    UpdateInfo info;
    info.version = root.value(QStringLiteral("version")).toString();
    // Comparing the version with itself succeeds only if it parses, which makes this a validity
    // test.
    if (!CompareVersions(info.version, info.version)) {
        fail(error, QStringLiteral("the version is not a dotted number"));
        return std::nullopt;
    }
    const QJsonValue whatsNew = root.value(QStringLiteral("whatsNew"));
    // "whatsNew" may be absent, which gives empty text, but it may not be of another type.
    if (!whatsNew.isUndefined() && !whatsNew.isString()) {
        fail(error, QStringLiteral("\"whatsNew\" is not text"));
        return std::nullopt;
    }
    info.whatsNew = whatsNew.toString();
    const QJsonValue files = root.value(QStringLiteral("files"));
    // An absent "files" gives an empty list, which IsUpdateAvailable treats as no update.
    if (!files.isUndefined() && !files.isArray()) {
        fail(error, QStringLiteral("\"files\" is not a list"));
        return std::nullopt;
    }
    QSet<QString> names;
    for (const QJsonValue& value : files.toArray()) {
        UpdateFile file;
        if (!readFile(value, base, file, error))
            return std::nullopt;
        // Two entries of one name would overwrite each other.
        if (names.contains(file.name.toLower())) {
            fail(error, QStringLiteral("a file name is listed twice"));
            return std::nullopt;
        }
        names.insert(file.name.toLower());
        info.files.append(file);
    }
    return info;
}
