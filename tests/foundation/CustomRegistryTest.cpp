/*
 * Tests TReg, a store addressed by backslash paths, sections and value names, written into the INI
 * file of a TempSettings. The fixture reads that file through a separate QSettings to see exactly
 * what TReg stored. A known path prefix is cut down to its last parts, so that path plus section
 * "PRG" lands in group "SETUP/PRG", and backslashes become nested groups. Values are always
 * written as strings. Reads accept only whole decimal 32-bit integers, clamp them to ranges, and
 * return defaults for missing, unparsable or non-string values. Nothing is created by a read.
 */
#include "CustomRegistry.h"
#include "TempSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kSetup = QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\SETUP");

// Every test gets its own settings file; `raw` looks at it directly, the way
// another tool would.
class Registry : public ::testing::Test {
protected:
    // Every test's reg writes below the same SETUP path, which gives the groups that raw() looks
    // at.
    Registry() { reg.SetPath(kSetup); }

    // Each call opens its own QSettings on the test's file, independent of TReg.
    std::unique_ptr<QSettings> raw() const {
        return std::make_unique<QSettings>(temp.settingsFile(), QSettings::IniFormat);
    }
    // sync writes the value to the file before TReg reads it.
    void store(const QString& key, const QVariant& value) const {
        auto s = raw();
        s->setValue(key, value);
        s->sync();
    }
    QVariant stored(const QString& key) const { return raw()->value(key); }
    bool fileExists() const { return QFileInfo::exists(temp.settingsFile()); }

    TempSettings temp;
    TReg reg;
};

// A value counts as a boolean only when it parses as a whole integer: above zero is true, and zero
// or below is false. Spaces, decimals, hex and values too large for 32 bits fall back to the
// default, which is why each case is tried with both defaults.
TEST_F(Registry, BooleanIsAnIntegerAboveZero) {
    struct Case {
        const char* text;
        std::optional<bool> value; // none: the default
    } cases[] = {
        {"2", true}, {"1", true},  {"-1", false}, {"0", false}, {"abc", {}},         {"", {}},
        {"1.5", {}}, {"+3", true}, {" 1", {}},    {"0x1", {}},  {"99999999999", {}},
    };
    for (const Case& c : cases) {
        store(QStringLiteral("SETUP/PRG/L2"), QString::fromLatin1(c.text));
        for (bool defaultValue : {false, true})
            EXPECT_EQ(reg.ReadBoolean(QStringLiteral("PRG"), QStringLiteral("L2"), defaultValue),
                      c.value.value_or(defaultValue))
                << "'" << c.text << "' default " << defaultValue;
    }
}

// The ranged reads clamp both the parsed value and the default to 1..254. The plain read with only
// a default does not clamp, so "500" stays 500. "2147483648" does not fit 32 bits, so it is the
// default 16, not the maximum.
TEST_F(Registry, IntegerReadsAreClampedDefaultIncluded) {
    // Range 1..254, default 16.
    const TKeyValueSettings_Integer nsc{16, 1, 254, QStringLiteral("NSC")};
    struct Case {
        const char* text; // nullptr: no value at all
        qint32 clamped;
        qint32 plain;
    } cases[] = {
        {nullptr, 16, 16},
        {"500", 254, 500},
        {"0", 1, 0},
        {"x", 16, 16},
        {"12a", 16, 16},
        {"", 16, 16},
        {"-7", 1, -7},
        {"2147483647", 254, 2147483647},
        {"-2147483648", 1, std::numeric_limits<qint32>::min()},
        {"2147483648", 16, 16}, // does not fit 32 bits
    };
    for (const Case& c : cases) {
        // A missing value is made by removing the key, since the previous case left one stored.
        if (c.text)
            store(QStringLiteral("SETUP/PRG/NSC"), QString::fromLatin1(c.text));
        else
            raw()->remove(QStringLiteral("SETUP/PRG/NSC"));
        const QString prg = QStringLiteral("PRG");
        EXPECT_EQ(reg.ReadInteger(prg, nsc), c.clamped) << (c.text ? c.text : "(none)");
        EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("NSC"), 16, 1, 254), c.clamped);
        EXPECT_EQ(reg.ReadIntegerAsString(prg, nsc), QString::number(c.clamped));
        EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("NSC"), 16), c.plain);
    }
}

// The default is clamped too: 300 becomes 254, and -5 becomes 1.
TEST_F(Registry, ClampOfDefaultsAndCrossedBounds) {
    const QString prg = QStringLiteral("PRG");
    EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("none"), 300, 1, 254), 254);
    EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("none"), -5, 1, 254), 1);
    EXPECT_EQ(reg.ReadIntegerAsString(prg, QStringLiteral("none"), 300, 1, 254), "254");
    // Minimum above maximum: the maximum wins, whatever the value.
    EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("none"), 7, 10, 5), 5);
    EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("none"), 20, 10, 5), 5);
    reg.WriteInteger(prg, QStringLiteral("v"), 7, 10, 5);
    EXPECT_EQ(stored(QStringLiteral("SETUP/PRG/v")), QVariant(QStringLiteral("5")));
}

// Every write stores a QString: booleans as "1" or "0", integers in decimal, and ranged integers
// after clamping ("ic" 500 becomes "254"). In TKeyValueSettings_String the first field is the
// default and the second the value name, so the empty write lands under "e".
TEST_F(Registry, WritesStoreStringsOnly) {
    const QString prg = QStringLiteral("PRG");
    reg.WriteBoolean(prg, QStringLiteral("b1"), true);
    reg.WriteBoolean(prg, TKeyValueSettings_Boolean{true, QStringLiteral("b0")}, false);
    reg.WriteInteger(prg, QStringLiteral("i"), -42);
    reg.WriteInteger(prg, TKeyValueSettings_Integer{16, 1, 254, QStringLiteral("ic")}, 500);
    reg.WriteString(prg, QStringLiteral("s"), QStringLiteral("a, b = c; 25 °C"));
    reg.WriteString(prg, TKeyValueSettings_String{QStringLiteral("d"), QStringLiteral("e")},
                    QString());
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"b1", "1"}, {"b0", "0"}, {"i", "-42"}, {"ic", "254"}, {"e", ""}};
    for (const auto& e : expected) {
        const QVariant v = stored(QStringLiteral("SETUP/PRG/") + QString::fromLatin1(e.key));
        EXPECT_EQ(v.typeId(), QMetaType::QString) << e.key;
        EXPECT_EQ(v.toString(), QString::fromLatin1(e.text)) << e.key;
    }
    EXPECT_EQ(reg.ReadString(prg, QStringLiteral("s"), QString()),
              QStringLiteral("a, b = c; 25 °C"));
    // An empty stored text stays empty; only a missing value gives the default.
    EXPECT_EQ(
        reg.ReadString(prg, TKeyValueSettings_String{QStringLiteral("d"), QStringLiteral("e")}),
        QString(""));
    EXPECT_EQ(reg.ReadString(prg, QStringLiteral("missing"), QStringLiteral("d")), "d");
}

// Text that is not a whole decimal 32-bit integer is refused and leaves "100" in place. Accepted
// text is clamped: "300" with 1..254 becomes "254", and "-3" with the port range becomes "1". The
// backslash in the section becomes nested groups.
TEST_F(Registry, WriteIntegerAsStringWritesOnlyWholeIntegers) {
    const TKeyValueSettings_Integer port{8080, 1, 65535, QStringLiteral("PORT")};
    const QString proxy = QStringLiteral("AutomaticUpdate\\ProxySettings");
    reg.WriteIntegerAsString(proxy, port, QStringLiteral("100"));
    const QString key = QStringLiteral("SETUP/AutomaticUpdate/ProxySettings/PORT");
    for (const char* refused : {"12a", "", " ", "1.0", "0x10", "99999999999"}) {
        reg.WriteIntegerAsString(proxy, port, QString::fromLatin1(refused));
        EXPECT_EQ(stored(key).toString(), "100") << refused;
    }
    reg.WriteIntegerAsString(proxy, QStringLiteral("PORT"), QStringLiteral("300"), 1, 254);
    EXPECT_EQ(stored(key).toString(), "254");
    reg.WriteIntegerAsString(proxy, port, QStringLiteral("-3"));
    EXPECT_EQ(stored(key).toString(), "1");
}

// A stored QPoint or list reads as the caller's default for every type. A later write replaces it
// with a plain string.
TEST_F(Registry, ValuesOfOtherTypesReadAsTheDefaultAndAreReplaced) {
    // What another tool may leave: a typed value, a list.
    store(QStringLiteral("SETUP/PRG/L3"), QPoint(1, 2));
    store(QStringLiteral("SETUP/PRG/L4"), QStringList{QStringLiteral("1"), QStringLiteral("2")});
    const QString prg = QStringLiteral("PRG");
    EXPECT_TRUE(reg.ReadBoolean(prg, QStringLiteral("L3"), true));
    EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("L3"), 9), 9);
    EXPECT_EQ(reg.ReadString(prg, QStringLiteral("L4"), QStringLiteral("d")), "d");
    reg.WriteBoolean(prg, QStringLiteral("L3"), true);
    EXPECT_EQ(stored(QStringLiteral("SETUP/PRG/L3")), QVariant(QStringLiteral("1")));
    EXPECT_TRUE(reg.ReadBoolean(prg, QStringLiteral("L3"), false));
}

// The known prefix is dropped and keeps only its last parts. Leading and closing backslashes are
// ignored. A path without that prefix keeps every part, so "SOFTWARE\OTHER" gives group
// "SOFTWARE/OTHER".
TEST_F(Registry, KeyLayout) {
    struct Case {
        const char* path;
        const char* section;
        const char* group; // in the file
    } cases[] = {
        {"SOFTWARE\\VINTARO\\KX-ZEN60\\SETUP", "PRG", "SETUP/PRG"},
        {"SOFTWARE\\VINTARO\\KX-ZEN60\\SETUP\\", "PRG", "SETUP/PRG"},
        {"SOFTWARE\\VINTARO\\KX-ZEN60\\SETUP", "PRG\\", "SETUP/PRG"},
        {"SOFTWARE\\VINTARO\\KX-ZEN60\\SETUP", "AutomaticUpdate\\ProxySettings",
         "SETUP/AutomaticUpdate/ProxySettings"},
        {"SOFTWARE\\VINTARO\\KX-ZEN60\\COM\\SETTINGS", "SER", "COM/SETTINGS/SER"},
        {"\\SOFTWARE\\VINTARO\\KX-ZEN60\\OSC\\SETTINGS", "A", "OSC/SETTINGS/A"},
        {"SOFTWARE\\OTHER", "X", "SOFTWARE/OTHER/X"},
    };
    for (const Case& c : cases) {
        // The path belongs to a TReg object, so each case uses a new one.
        TReg writer;
        writer.SetPath(QString::fromLatin1(c.path));
        const QString value = QStringLiteral("%1|%2").arg(c.path, c.section);
        writer.WriteString(QString::fromLatin1(c.section), QStringLiteral("V"), value);
        EXPECT_EQ(stored(QString::fromLatin1(c.group) + "/V").toString(), value)
            << c.path << " + " << c.section;
    }
    // No doubled separators: nothing but the expected groups was created.
    const QStringList top = raw()->childGroups();
    // Exactly these top-level groups exist, so no case left an extra or empty-named group.
    EXPECT_EQ(top, (QStringList{"COM", "OSC", "SETUP", "SOFTWARE"}));
    auto s = raw();
    s->beginGroup(QStringLiteral("SETUP"));
    // Both SETUP cases share one SETUP group in the file.
    EXPECT_EQ(s->childGroups(), (QStringList{"AutomaticUpdate", "PRG"}));
}

// A closing backslash on either the path or the section addresses the same values, so one object
// reads what the other wrote.
TEST_F(Registry, ClosingBackslashOfPathMakesNoDifference) {
    TReg without, with;
    without.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\SCL\\SETTINGS"));
    with.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\SCL\\SETTINGS\\"));
    without.WriteInteger(QStringLiteral("S1"), QStringLiteral("GAIN"), 12);
    EXPECT_EQ(with.ReadInteger(QStringLiteral("S1"), QStringLiteral("GAIN"), 0), 12);
    with.WriteString(QStringLiteral("S1\\"), QStringLiteral("UNIT"), QStringLiteral("A"));
    EXPECT_EQ(without.ReadString(QStringLiteral("S1"), QStringLiteral("UNIT"), QString()), "A");
}

// Path, section and value names match without regard to case. A later write in another spelling
// updates the value stored under the spelling first written.
TEST_F(Registry, NamesIgnoreCase) {
    TReg upper, mixed;
    upper.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\OSC\\SETTINGS"));
    mixed.SetPath(QStringLiteral("Software\\Vintaro\\kx-zen60\\Osc\\Settings"));
    upper.WriteInteger(QStringLiteral("OSC"), QStringLiteral("RATE"), 5);
    EXPECT_EQ(mixed.ReadInteger(QStringLiteral("Osc"), QStringLiteral("rate"), 0), 5);
    mixed.WriteInteger(QStringLiteral("osc"), QStringLiteral("Rate"), 6);
    EXPECT_EQ(upper.ReadInteger(QStringLiteral("OSC"), QStringLiteral("RATE"), 0), 6);
    // One group, one value, in the spelling first written.
    auto s = raw();
    EXPECT_EQ(s->childGroups(), QStringList{"OSC"});
    s->beginGroup(QStringLiteral("OSC/SETTINGS"));
    EXPECT_EQ(s->childGroups(), QStringList{"OSC"});
    s->beginGroup(QStringLiteral("OSC"));
    EXPECT_EQ(s->childKeys(), QStringList{"RATE"});
    EXPECT_EQ(s->value(QStringLiteral("RATE")).toString(), "6");
}

// Reads of missing values and Open on a missing section create neither the settings file nor its
// folder.
TEST_F(Registry, ReadsCreateNothing) {
    const QString prg = QStringLiteral("PRG");
    EXPECT_EQ(reg.ReadInteger(prg, QStringLiteral("NSC"), 16, 1, 254), 16);
    EXPECT_TRUE(reg.ReadBoolean(prg, QStringLiteral("L1A"), true));
    EXPECT_EQ(reg.ReadString(prg, QStringLiteral("S"), QStringLiteral("d")), "d");
    reg.SetSection(prg);
    EXPECT_FALSE(reg.Open());
    reg.Close();
    EXPECT_FALSE(fileExists());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temp.settingsFile()).path()));

    // Once the file exists, a read of another missing section adds nothing.
    reg.WriteString(prg, QStringLiteral("S"), QStringLiteral("x"));
    // A snapshot of the file bytes, to show that the two reads below of missing names change
    // nothing.
    const QByteArray before = [&] {
        QFile f(temp.settingsFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(reg.ReadString(QStringLiteral("FHIS"), QStringLiteral("SF"), QString()), "");
    EXPECT_EQ(reg.ReadString(prg, QStringLiteral("other"), QString()), "");
    QFile f(temp.settingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Open succeeds only once the section exists. "Prg" finds the "PRG" written later because names
// ignore case.
TEST_F(Registry, OpenFindsExistingKeysOnly) {
    reg.SetSection(QStringLiteral("Prg"));
    EXPECT_FALSE(reg.Open());
    reg.WriteBoolean(QStringLiteral("PRG"), QStringLiteral("L1A"), true);
    EXPECT_TRUE(reg.Open());
    reg.Close();
    // Reads and writes do not depend on Open and Close.
    EXPECT_TRUE(reg.ReadBoolean(QStringLiteral("PRG"), QStringLiteral("L1A"), false));
}

// A TReg with no path, an empty section, or a section of a lone backslash writes nothing, and its
// reads give the default.
TEST_F(Registry, EmptyPathOrSectionIsRefused) {
    TReg noPath;
    noPath.WriteString(QStringLiteral("PRG"), QStringLiteral("A"), QStringLiteral("x"));
    reg.WriteString(QString(), QStringLiteral("A"), QStringLiteral("x"));
    reg.WriteString(QStringLiteral("\\"), QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(noPath.ReadInteger(QStringLiteral("PRG"), QStringLiteral("A"), 3), 3);
}

TEST_F(Registry, UnwritableStoreFailsSilently) {
    // A folder where the file should be: nothing can be written or read.
    ASSERT_TRUE(QDir().mkpath(temp.settingsFile()));
    // The write has no effect and raises nothing; the read returns the default 16.
    reg.WriteInteger(QStringLiteral("PRG"), QStringLiteral("NSC"), 20);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("PRG"), QStringLiteral("NSC"), 16), 16);
}

TEST_F(Registry, MachineRootIsAStoreOfItsOwn) {
    const QString machineFolder = temp.path() + QStringLiteral("/machine");
    // System-scope native settings are sent into the test's temporary folder, so the machine store
    // is written there and not to the real system location.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, machineFolder);
    TReg machine;
    machine.SetPath(kSetup);
    // A new TReg uses the current-user root until SetRoot changes it.
    EXPECT_EQ(machine.Root(), rHKEY_CURRENT_USER);
    machine.SetRoot(rHKEY_LOCAL_MACHINE);
    EXPECT_EQ(machine.Root(), rHKEY_LOCAL_MACHINE);

    machine.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("INSTALLPATH"),
                        QStringLiteral("/opt"));
    reg.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("VERSION"),
                    QStringLiteral("2.9.0.4"));
    // The machine store is a separate file below machineFolder, apart from the user's INI file.
    EXPECT_TRUE(QFileInfo::exists(machineFolder + QStringLiteral("/VINTARO/KX-ZEN60.conf")));
    EXPECT_EQ(
        machine.ReadString(QStringLiteral("PROGRAM"), QStringLiteral("INSTALLPATH"), QString()),
        "/opt");
    // The user's settings do not fall back to the machine's, nor the reverse.
    EXPECT_EQ(reg.ReadString(QStringLiteral("PROGRAM"), QStringLiteral("INSTALLPATH"),
                             QStringLiteral("none")),
              "none");
    EXPECT_EQ(machine.ReadString(QStringLiteral("PROGRAM"), QStringLiteral("VERSION"),
                                 QStringLiteral("none")),
              "none");
}

// Only an optional '+' or '-' followed by ASCII decimal digits that fit qint32 is accepted; "-0"
// gives 0. Empty text, a lone sign, spaces, exponents, grouping, a leading '$' and overflow all
// give nullopt.
TEST(RegistryParse, WholeDecimalIntegersOnly) {
    struct Case {
        const char* text;
        std::optional<qint32> value;
    } cases[] = {
        {"0", 0},    {"-0", 0},  {"+12", 12}, {"-2147483648", std::numeric_limits<qint32>::min()},
        {"", {}},    {"-", {}},  {"+", {}},   {"2147483648", {}},
        {" 1", {}},  {"1 ", {}}, {"1e3", {}}, {"1,000", {}},
        {"$10", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCustomRegistry::ParseInteger(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(TCustomRegistry::ParseInteger(QStringLiteral("١٢")), std::nullopt); // Arabic digits
}

} // namespace
