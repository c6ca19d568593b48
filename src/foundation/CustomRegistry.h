#pragma once
// The settings component every window keeps its settings through.
//
// Each value lives below the key "\" + Path + "\" + Section + "\" of the
// current user's settings and is always stored as a string value, whatever
// its logical type. Reads never fail (they give the caller's default) and
// writes never report anything.
//
// The store is QSettings with organisation "VINTARO" and application
// "KX-ZEN60" (on Linux ~/.config/VINTARO/KX-ZEN60.conf, on Windows the
// registry key HKEY_CURRENT_USER\Software\VINTARO\KX-ZEN60). A Path below
// "SOFTWARE\VINTARO\KX-ZEN60" therefore loses that prefix; the remaining key
// names become nested groups. Names compare without regard to case, as
// registry names do: an existing group or value is found under any spelling
// and keeps the spelling it was first written with.

#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

// The key below which the program keeps all of its settings; each window's
// path is this root followed by its own keys.
inline const QString SettingsRootPath = QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60");
// The settings path of the main window, the options and the program's own
// values.
inline const QString SetupSettingsPath = SettingsRootPath + QStringLiteral("\\SETUP");

enum TRoot { rHKEY_CURRENT_USER = 0, rHKEY_LOCAL_MACHINE = 1 };

struct TKeyValueSettings_Boolean {
    bool DefaultValue;
    QString KeyName;
};

struct TKeyValueSettings_Integer {
    qint32 DefaultValue;
    qint32 MinValue;
    qint32 MaxValue;
    QString KeyName;
};

struct TKeyValueSettings_String {
    QString DefaultValue;
    QString KeyName;
};

class TCustomRegistry {
public:
    TCustomRegistry() = default;
    virtual ~TCustomRegistry() = default;
    TCustomRegistry(const TCustomRegistry&) = delete;
    TCustomRegistry& operator=(const TCustomRegistry&) = delete;

    QString Path() const { return m_Path; }
    void SetPath(const QString& path) { m_Path = path; }
    // rHKEY_LOCAL_MACHINE reads and writes the machine-wide settings
    // (QSettings::SystemScope).
    TRoot Root() const { return m_Root; }
    void SetRoot(TRoot root);
    // The section Open uses; the reads and writes name their own.
    QString Section() const { return m_Section; }
    void SetSection(const QString& section) { m_Section = section; }

    // Opens, without creating, the key Path\Section relative to the key open
    // now (or the root). True when it exists. Reads and writes do not depend
    // on it.
    bool Open();
    void Close();

    bool ReadBoolean(const QString& section, const QString& keyName, bool defaultValue) const;
    bool ReadBoolean(const QString& section, const TKeyValueSettings_Boolean& settings) const;
    qint32 ReadInteger(const QString& section, const QString& keyName, qint32 defaultValue) const;
    qint32 ReadInteger(const QString& section, const QString& keyName, qint32 defaultValue,
                       qint32 minValue, qint32 maxValue) const;
    qint32 ReadInteger(const QString& section, const TKeyValueSettings_Integer& settings) const;
    QString ReadIntegerAsString(const QString& section, const QString& keyName, qint32 defaultValue,
                                qint32 minValue, qint32 maxValue) const;
    QString ReadIntegerAsString(const QString& section,
                                const TKeyValueSettings_Integer& settings) const;
    QString ReadString(const QString& section, const QString& keyName,
                       const QString& defaultValue) const;
    QString ReadString(const QString& section, const TKeyValueSettings_String& settings) const;

    void WriteBoolean(const QString& section, const QString& keyName, bool keyValue);
    void WriteBoolean(const QString& section, const TKeyValueSettings_Boolean& settings,
                      bool keyValue);
    void WriteInteger(const QString& section, const QString& keyName, qint32 keyValue);
    void WriteInteger(const QString& section, const QString& keyName, qint32 keyValue,
                      qint32 minValue, qint32 maxValue);
    void WriteInteger(const QString& section, const TKeyValueSettings_Integer& settings,
                      qint32 keyValue);
    // Writes only when keyValue is a whole decimal integer; it is clamped first.
    void WriteIntegerAsString(const QString& section, const QString& keyName,
                              const QString& keyValue, qint32 minValue, qint32 maxValue);
    void WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings,
                              const QString& keyValue);
    void WriteString(const QString& section, const QString& keyName, const QString& keyValue);
    void WriteString(const QString& section, const TKeyValueSettings_String& settings,
                     const QString& keyValue);

    // Whether the value exists as a string value (under any spelling).
    bool ValueExists(const QString& section, const QString& keyName) const;
    // Removes the value (under any spelling); true when one was removed.
    bool DeleteValue(const QString& section, const QString& keyName);

    // min(maxValue, max(minValue, value)): maxValue wins when the bounds cross.
    static qint32 Clamp(qint32 value, qint32 minValue, qint32 maxValue);
    // A whole signed decimal integer that fits 32 bits ("-12", "+7"); nothing
    // else (no blanks, no hexadecimal, no grouping).
    static std::optional<qint32> ParseInteger(const QString& text);
    // The group names a read or write of section addresses, in the spelling
    // given (the prefix "SOFTWARE\VINTARO\KX-ZEN60" dropped). None when Path
    // or section names no key, which reads and writes treat as a caller's error.
    std::optional<QStringList> KeyNames(const QString& section) const;

private:
    std::optional<QString> readText(const QString& section, const QString& keyName) const;
    void writeText(const QString& section, const QString& keyName, const QString& text);

    QString m_Path;
    QString m_Section;
    TRoot m_Root = rHKEY_CURRENT_USER;
    // The key Open left open, as resolved group names; none when closed.
    std::optional<QStringList> m_OpenKey;
};

// The class placed on windows; it adds nothing.
class TReg : public TCustomRegistry {};
