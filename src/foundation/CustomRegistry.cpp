/*
 * TCustomRegistry reads and writes text values in QSettings under a backslash-separated key path
 * that maps to nested groups of the application's store for the chosen root. Each call opens a new
 * store and walks the groups, matching names without regard to case; writes create any groups that
 * are missing. A leading SOFTWARE, organisation and application key is stripped because the store
 * already stands for it. Booleans and integers are kept as decimal text and parsed strictly, with
 * the default used for missing, non-string or bad text. Open records a resolved key in m_OpenKey,
 * which a later Open extends and SetRoot or Close clears; reads and writes use m_Path and the
 * section alone.
 */
#include "CustomRegistry.h"

#include <QSettings>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

const QString kOrganization = QStringLiteral("VINTARO");
const QString kApplication = QStringLiteral("KX-ZEN60");

// The key the QSettings location already stands for.
const QStringList kApplicationKey = {QStringLiteral("SOFTWARE"), kOrganization, kApplication};

// Any root other than rHKEY_CURRENT_USER opens the system scope.
std::unique_ptr<QSettings> openStore(TRoot root) {
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat,
                                             root == rHKEY_CURRENT_USER ? QSettings::UserScope
                                                                        : QSettings::SystemScope,
                                             kOrganization, kApplication);
    // The user's settings never fall back to the machine's: each root is a
    // store of its own.
    store->setFallbacksEnabled(false);
    return store;
}

// Empty parts are skipped, so "A\\\\B\\" gives A and B.
QStringList splitKey(const QString& key) {
    return key.split(QChar('\\'), Qt::SkipEmptyParts);
}

// The prefix is stripped only when all three leading names match without regard to case:
// "software\<org>\<app>\Options" gives just Options, and a path of exactly those three names gives
// an empty list.
QStringList withoutApplicationKey(QStringList names) {
    if (names.size() >= kApplicationKey.size()) {
        for (qsizetype i = 0; i < kApplicationKey.size(); ++i)
            if (names.at(i).compare(kApplicationKey.at(i), Qt::CaseInsensitive) != 0)
                return names;
        names.erase(names.begin(), names.begin() + kApplicationKey.size());
    }
    return names;
}

// The existing name that matches without regard to case (the exact spelling
// first), or an empty text.
QString findName(const QStringList& existing, const QString& name) {
    // When two spellings exist, the exact one wins; otherwise the first case-insensitive match in
    // the store's order is used.
    if (existing.contains(name))
        return name;
    for (const QString& candidate : existing)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return QString();
}

// Enters the groups one by one, each under its existing spelling. Without
// create, a missing group ends the walk with false and nothing is created.
bool enterGroups(QSettings& store, const QStringList& names, bool create,
                 QStringList* resolved = nullptr) {
    // On failure the store is left inside some groups, but each caller discards the store.
    for (const QString& name : names) {
        QString found = findName(store.childGroups(), name);
        if (found.isEmpty()) {
            if (!create)
                return false;
            found = name;
        }
        store.beginGroup(found);
        if (resolved)
            resolved->append(found);
    }
    return true;
}

} // namespace

void TCustomRegistry::SetRoot(TRoot root) {
    if (root != m_Root) {
        m_Root = root;
        // m_OpenKey holds group names resolved in the old root's store.
        m_OpenKey.reset(); // a key of the old root is no key of the new one
    }
}

bool TCustomRegistry::Open() {
    // An empty m_Path gives "\section", which splitKey reduces to the section alone.
    QString key = m_Path;
    if (!key.endsWith(QChar('\\')))
        key += QChar('\\');
    key += m_Section;
    QStringList names = splitKey(key);
    // Only a first Open strips the prefix. A later Open appends to the resolved names: after an
    // Open that gave A, path "B" with section "C" opens A, B, C.
    if (!m_OpenKey)
        names = withoutApplicationKey(names);
    else
        names = *m_OpenKey + names;
    // A failed Open leaves m_OpenKey as it was.
    if (names.isEmpty())
        return false;
    auto store = openStore(m_Root);
    QStringList resolved;
    if (!enterGroups(*store, names, false, &resolved))
        return false;
    // The stored spellings are kept, so a later Open walks the existing groups.
    m_OpenKey = resolved;
    return true;
}

void TCustomRegistry::Close() {
    m_OpenKey.reset();
}

qint32 TCustomRegistry::Clamp(qint32 value, qint32 minValue, qint32 maxValue) {
    return std::min(maxValue, std::max(minValue, value));
}

// Accepts an optional sign followed only by ASCII digits; an empty text, a bare sign, blanks or
// any other character give nothing.
std::optional<qint32> TCustomRegistry::ParseInteger(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QChar('-') || text.at(i) == QChar('+'))) {
        negative = text.at(i) == QChar('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Stopping above 2^31 keeps the qint64 from overflowing on long texts, while still letting
        // "-2147483648" through; "2147483648" is rejected by the range check below.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(value);
}

std::optional<QStringList> TCustomRegistry::KeyNames(const QString& section) const {
    const QStringList path = splitKey(m_Path);
    const QStringList sectionNames = splitKey(section);
    // Both the path and the section must have at least one name; a section holding backslashes
    // names nested groups.
    if (path.isEmpty() || sectionNames.isEmpty())
        return std::nullopt;
    return withoutApplicationKey(path + sectionNames);
}

std::optional<QString> TCustomRegistry::readText(const QString& section,
                                                 const QString& keyName) const {
    const std::optional<QStringList> names = KeyNames(section);
    if (!names || keyName.isEmpty())
        return std::nullopt;
    auto store = openStore(m_Root);
    // Reading never creates groups; a missing group reads as no value.
    if (!enterGroups(*store, *names, false))
        return std::nullopt;
    const QString name = findName(store->childKeys(), keyName);
    if (name.isEmpty())
        return std::nullopt;
    const QVariant value = store->value(name);
    // Only a string value counts; a list, a number stored by another tool or
    // any other type reads as missing.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void TCustomRegistry::writeText(const QString& section, const QString& keyName,
                                const QString& text) {
    const std::optional<QStringList> names = KeyNames(section);
    if (!names || keyName.isEmpty())
        return;
    auto store = openStore(m_Root);
    // With create set, the walk always succeeds; the new groups come into being with the setValue
    // below.
    enterGroups(*store, *names, true);
    QString name = findName(store->childKeys(), keyName);
    // The existing spelling is reused, so a key that differs only in case is overwritten rather
    // than added a second time.
    if (name.isEmpty())
        name = keyName;
    store->setValue(name, text);
    store->sync(); // failures (a read-only file) are not reported
}

// A value stored as a number or a list answers false, as readText treats it as missing.
bool TCustomRegistry::ValueExists(const QString& section, const QString& keyName) const {
    return readText(section, keyName).has_value();
}

// True only when the key was found and removed; a sync failure still answers true.
bool TCustomRegistry::DeleteValue(const QString& section, const QString& keyName) {
    const std::optional<QStringList> names = KeyNames(section);
    if (!names || keyName.isEmpty())
        return false;
    auto store = openStore(m_Root);
    if (!enterGroups(*store, *names, false))
        return false;
    const QString name = findName(store->childKeys(), keyName);
    if (name.isEmpty())
        return false;
    store->remove(name);
    store->sync();
    return true;
}

bool TCustomRegistry::ReadBoolean(const QString& section, const QString& keyName,
                                  bool defaultValue) const {
    const std::optional<QString> text = readText(section, keyName);
    if (!text)
        return defaultValue;
    const std::optional<qint32> value = ParseInteger(*text);
    // Any positive number is true; "0" and negative numbers are false, and "yes" gives the
    // default.
    return value ? *value > 0 : defaultValue;
}

bool TCustomRegistry::ReadBoolean(const QString& section,
                                  const TKeyValueSettings_Boolean& settings) const {
    return ReadBoolean(section, settings.KeyName, settings.DefaultValue);
}

qint32 TCustomRegistry::ReadInteger(const QString& section, const QString& keyName,
                                    qint32 defaultValue) const {
    const std::optional<QString> text = readText(section, keyName);
    if (!text)
        return defaultValue;
    return ParseInteger(*text).value_or(defaultValue);
}

qint32 TCustomRegistry::ReadInteger(const QString& section, const QString& keyName,
                                    qint32 defaultValue, qint32 minValue, qint32 maxValue) const {
    // The default is clamped too: a default of 50 with a range of 0..10 reads as 10.
    return Clamp(ReadInteger(section, keyName, defaultValue), minValue, maxValue);
}

qint32 TCustomRegistry::ReadInteger(const QString& section,
                                    const TKeyValueSettings_Integer& settings) const {
    return ReadInteger(section, settings.KeyName, settings.DefaultValue, settings.MinValue,
                       settings.MaxValue);
}

QString TCustomRegistry::ReadIntegerAsString(const QString& section, const QString& keyName,
                                             qint32 defaultValue, qint32 minValue,
                                             qint32 maxValue) const {
    return QString::number(ReadInteger(section, keyName, defaultValue, minValue, maxValue));
}

QString TCustomRegistry::ReadIntegerAsString(const QString& section,
                                             const TKeyValueSettings_Integer& settings) const {
    return QString::number(ReadInteger(section, settings));
}

QString TCustomRegistry::ReadString(const QString& section, const QString& keyName,
                                    const QString& defaultValue) const {
    return readText(section, keyName).value_or(defaultValue);
}

QString TCustomRegistry::ReadString(const QString& section,
                                    const TKeyValueSettings_String& settings) const {
    return ReadString(section, settings.KeyName, settings.DefaultValue);
}

void TCustomRegistry::WriteBoolean(const QString& section, const QString& keyName, bool keyValue) {
    // Written as "1" or "0", which ReadBoolean reads back as true or false.
    writeText(section, keyName, keyValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomRegistry::WriteBoolean(const QString& section,
                                   const TKeyValueSettings_Boolean& settings, bool keyValue) {
    WriteBoolean(section, settings.KeyName, keyValue);
}

void TCustomRegistry::WriteInteger(const QString& section, const QString& keyName,
                                   qint32 keyValue) {
    writeText(section, keyName, QString::number(keyValue));
}

void TCustomRegistry::WriteInteger(const QString& section, const QString& keyName, qint32 keyValue,
                                   qint32 minValue, qint32 maxValue) {
    WriteInteger(section, keyName, Clamp(keyValue, minValue, maxValue));
}

void TCustomRegistry::WriteInteger(const QString& section,
                                   const TKeyValueSettings_Integer& settings, qint32 keyValue) {
    WriteInteger(section, settings.KeyName, keyValue, settings.MinValue, settings.MaxValue);
}

void TCustomRegistry::WriteIntegerAsString(const QString& section, const QString& keyName,
                                           const QString& keyValue, qint32 minValue,
                                           qint32 maxValue) {
    // Text that ParseInteger rejects, " 5" among it, writes nothing; a number outside the range is
    // clamped before it is written.
    const std::optional<qint32> value = ParseInteger(keyValue);
    if (value)
        WriteInteger(section, keyName, *value, minValue, maxValue);
}

void TCustomRegistry::WriteIntegerAsString(const QString& section,
                                           const TKeyValueSettings_Integer& settings,
                                           const QString& keyValue) {
    WriteIntegerAsString(section, settings.KeyName, keyValue, settings.MinValue, settings.MaxValue);
}

void TCustomRegistry::WriteString(const QString& section, const QString& keyName,
                                  const QString& keyValue) {
    writeText(section, keyName, keyValue);
}

void TCustomRegistry::WriteString(const QString& section, const TKeyValueSettings_String& settings,
                                  const QString& keyValue) {
    WriteString(section, settings.KeyName, keyValue);
}
