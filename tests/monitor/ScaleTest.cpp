// The 100 % values of the monitor meters: stored in the invariant form so
// they read back unchanged, and the window that edits them.

#include "Scale.h"
#include "CustomRegistry.h"
#include "MessageAnswers.h"
#include "MonitorScale.h"
#include "MonitorTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>

namespace {

// Every test reads and writes the scale values under this one settings path, in section SCALE with
// keys MSCALE1, MSCALE2 and so on.
const QString ScalePath = QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\SCL\\SETTINGS");

QString Stored(int n) {
    TReg reg;
    reg.SetPath(ScalePath);
    return reg.ReadString(QStringLiteral("SCALE"), QStringLiteral("MSCALE%1").arg(n),
                          QStringLiteral("<none>"));
}

// Writes raw text for channel n directly, past StoreMonitorScale, so a test can plant values in
// formats the program itself does not write.
void Store(int n, const QString& text) {
    TReg reg;
    reg.SetPath(ScalePath);
    reg.WriteString(QStringLiteral("SCALE"), QStringLiteral("MSCALE%1").arg(n), text);
}

class MonitorScaleStore : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeMonitorScales();
        ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
    }
    // Initialising the global scale arrays again keeps values set by one test from reaching the
    // next.
    void TearDown() override { InitializeMonitorScales(); }

    TempSettings settings;
    NumberFormatGuard format;
};

// With nothing stored, each channel from 1 to MonitorScaleCount must load as 100 % (100 *
// Fixed4One) with its switch off.
TEST_F(MonitorScaleStore, AnEmptyStoreGivesOneHundredEverywhereAndEverySwitchOff) {
    LoadMonitorScales();
    for (int n = 1; n <= MonitorScaleCount; ++n) {
        EXPECT_EQ(MonitorScale[n], 100 * Fixed4One) << n;
        EXPECT_EQ(MonitorScaleActive[n], 0) << n;
    }
}

// One round trip: the separators in force, the value in Fixed4 units, and the text expected in the
// store, which in every case uses '.' and no thousands separator.
struct RoundTripCase {
    const char* name;
    QChar decimal, thousands;
    Fixed4 value;
    const char* stored;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class MonitorScaleRoundTrip : public MonitorScaleStore,
                              public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(MonitorScaleRoundTrip, IsStoredInvariantAndReadsBackUnchanged) {
    const RoundTripCase& c = GetParam();
    ApplyLocaleSeparators(c.decimal, c.thousands);
    MonitorScale[3] = c.value;
    StoreMonitorScale(3);
    EXPECT_EQ(Stored(3), QLatin1String(c.stored));

    // Zeroing the value first means the next check passes only if LoadMonitorScales really read
    // the stored text back.
    MonitorScale[3] = 0;
    LoadMonitorScales();
    EXPECT_EQ(MonitorScale[3], c.value);
}

// The expected texts fix the scale: 12345000 stores as "1234.50" and 7500 as "0.75", one unit
// being a ten-thousandth; the French case uses a no-break space as thousands separator.
INSTANTIATE_TEST_SUITE_P(
    Formats, MonitorScaleRoundTrip,
    ::testing::Values(RoundTripCase{"EnglishThousands", QLatin1Char('.'), QLatin1Char(','),
                                    2000 * Fixed4One, "2000.00"},
                      RoundTripCase{"GermanDecimalComma", QLatin1Char(','), QLatin1Char('.'),
                                    12345000, "1234.50"},
                      RoundTripCase{"FrenchSmall", QLatin1Char(','), QChar(0xA0), 7500, "0.75"},
                      RoundTripCase{"One", QLatin1Char('.'), QLatin1Char(','), Fixed4One, "1.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text in the user's format is still parsed: "1,000.00" gives 1000, "250.5" gives 2505000, and
// unreadable text gives 0, not the default 100.
TEST_F(MonitorScaleStore, ValuesStoredInTheUsersFormatAreStillUnderstood) {
    Store(1, QStringLiteral("1,000.00"));
    Store(2, QStringLiteral("garbage"));
    Store(3, QStringLiteral("250.5"));
    LoadMonitorScales();
    EXPECT_EQ(MonitorScale[1], 1000 * Fixed4One);
    EXPECT_EQ(MonitorScale[2], 0);
    EXPECT_EQ(MonitorScale[3], 2505000);

    // After switching to a decimal comma, "2.000,00" must parse as 2000, so loading follows the
    // separators in force at load time.
    ApplyLocaleSeparators(QLatin1Char(','), QLatin1Char('.'));
    Store(4, QStringLiteral("2.000,00"));
    LoadMonitorScales();
    EXPECT_EQ(MonitorScale[4], 2000 * Fixed4One);
}

// StoreMonitorScale is expected to write nothing for channels 0 and 7, so both keys stay missing.
TEST_F(MonitorScaleStore, OtherChannelsAreNotStored) {
    StoreMonitorScale(0);
    StoreMonitorScale(7);
    EXPECT_EQ(Stored(0), "<none>");
    EXPECT_EQ(Stored(7), "<none>");
}

// ---------------------------------------------------------------- the window

class ScaleWindow : public MonitorScaleStore {
protected:
    void SetUp() override {
        MonitorScaleStore::SetUp();
        form = std::make_unique<TScale>();
    }
    void TearDown() override {
        // The hook is cleared before the form goes, since its lambda refers by reference to a work
        // function that ends with showFor.
        TScale::SetAnswerHook({});
        form.reset();
        MonitorScaleStore::TearDown();
    }

    // Shows the window for a channel and works it through the hook.
    void showFor(int channel, const std::function<void(TScale&)>& work) {
        ScaleChannel = static_cast<quint8>(channel);
        // While exec is modal the hook shows the window, makes it active and focuses the edit, so
        // simulated keys reach MaxL before the test's work runs.
        TScale::SetAnswerHook([&](TScale& f) {
            f.show();
            QApplication::setActiveWindow(&f);
            f.MaxL->setFocus();
            work(f);
        });
        form->exec();
    }

    // Select-all plus Backspace empties the edit through key events; the text is then typed one
    // key at a time so the edit's input filter sees every character.
    void type(TScale& f, const QString& text) {
        f.MaxL->selectAll();
        QTest::keyClick(f.MaxL, Qt::Key_Backspace);
        QTest::keyClicks(f.MaxL, text);
    }

    std::unique_ptr<TScale> form;
    MessageAnswers answers;
};

TEST_F(ScaleWindow, ShowsTheChannelsValueAndSwitch) {
    MonitorScale[2] = 12345000;
    MonitorScaleActive[2] = 1;
    showFor(2, [](TScale& f) {
        EXPECT_EQ(f.windowTitle(), "Monitor Signal 2 Scaling");
        EXPECT_EQ(f.MaxL->text(), "1,234.50");
        EXPECT_TRUE(f.CB1->isChecked());
        f.CANCEL->click();
    });
    EXPECT_EQ(MonitorScale[2], 12345000);
}

TEST_F(ScaleWindow, OnlyDigitsAndTheDecimalSeparatorCanBeTypedUpToEightCharacters) {
    showFor(1, [this](TScale& f) {
        type(f, QStringLiteral("1a2-3.4,5e"));
        // Under '.' decimal only digits and '.' survive, so "1a2-3.4,5e" becomes "123.45"; ten
        // digits are cut to the first eight.
        EXPECT_EQ(f.MaxL->text(), "123.45");
        type(f, QStringLiteral("1234567890"));
        EXPECT_EQ(f.MaxL->text(), "12345678");
        f.CANCEL->click();
    });
}

struct ExitCase {
    const char* name;
    const char* typed;
    const char* shown;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaleWindowExit : public ScaleWindow, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ScaleWindowExit, LeavingTheEditHoldsTheValueToOneToTwoThousand) {
    showFor(1, [this](TScale& f) {
        type(f, QLatin1String(GetParam().typed));
        f.CB1->setFocus();
        // Moving focus to the check box and processing events lets the edit's focus-out handling
        // clamp and reformat before the text is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.MaxL->text(), QLatin1String(GetParam().shown));
        f.CANCEL->click();
    });
}

// Leaving the edit holds the value to 1..2000 with two decimals: 5000 becomes "2,000.00", 0 and an
// empty edit become "1.00", and 250.5 shows as "250.50".
INSTANTIATE_TEST_SUITE_P(Limits, ScaleWindowExit,
                         ::testing::Values(ExitCase{"AboveTwoThousand", "5000", "2,000.00"},
                                           ExitCase{"Zero", "0", "1.00"},
                                           ExitCase{"Empty", "", "1.00"},
                                           ExitCase{"Inside", "250.5", "250.50"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Return reformats 5000 as "5,000.00" without the 2000 cap, since focus never leaves the edit; OK
// then stores it as "5000.00".
TEST_F(ScaleWindow, EnterReformatsWithoutLimitsAndAcceptStoresTheValueInvariant) {
    showFor(4, [this](TScale& f) {
        type(f, QStringLiteral("5000"));
        QTest::keyClick(f.MaxL, Qt::Key_Return);
        EXPECT_EQ(f.MaxL->text(), "5,000.00");
        EXPECT_TRUE(f.isVisible()); // Enter does not close the window
        f.CB1->setChecked(true);
        // Accept as its shortcut does: the focus stays in the edit.
        f.OKBTN->click();
    });
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(MonitorScale[4], 5000 * Fixed4One);
    EXPECT_EQ(MonitorScaleActive[4], 1);
    EXPECT_EQ(Stored(4), "5000.00");

    MonitorScale[4] = 0;
    LoadMonitorScales();
    EXPECT_EQ(MonitorScale[4], 5000 * Fixed4One);
    EXPECT_EQ(MonitorScaleActive[4], 1); // the switch is not stored, and not reset by a load
}

// Cancel leaves the old 50, the switch off and nothing stored, even after 75 was typed and the box
// ticked.
TEST_F(ScaleWindow, CancelKeepsValueSwitchAndStore) {
    MonitorScale[1] = 50 * Fixed4One;
    showFor(1, [this](TScale& f) {
        type(f, QStringLiteral("75"));
        f.CB1->setChecked(true);
        f.CANCEL->click();
    });
    EXPECT_EQ(MonitorScale[1], 50 * Fixed4One);
    EXPECT_EQ(MonitorScaleActive[1], 0);
    EXPECT_EQ(Stored(1), "<none>");
}

// Under ',' decimal and '.' thousands, "1250,5" shows as "1.250,50", yet the store holds
// "1250.50", which loads back as 12505000.
TEST_F(ScaleWindow, UnderADecimalCommaTheValueTypedIsTheValueStored) {
    ApplyLocaleSeparators(QLatin1Char(','), QLatin1Char('.'));
    showFor(2, [this](TScale& f) {
        type(f, QStringLiteral("1250,5"));
        f.CB1->setFocus(); // leaving the edit: within the limits
        QCoreApplication::processEvents();
        EXPECT_EQ(f.MaxL->text(), "1.250,50");
        f.OKBTN->click();
    });
    EXPECT_EQ(Stored(2), "1250.50");
    MonitorScale[2] = 0;
    LoadMonitorScales();
    EXPECT_EQ(MonitorScale[2], 12505000);
}

} // namespace
