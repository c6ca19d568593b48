// Temperatures between the two units, the change of the unit of temperature
// over the parameter table, and the rows that go to the device before an
// edited row.

#include "TemperatureUnits.h"
#include "GroupDependencies.h"
#include "ValuesFixture.h"

#include <ostream>

namespace {

// ---------------------------------------------------------------- one value

struct ConversionCase {
    const char* name;
    // Fixed4 holds four decimals, so 5556 is 0.5556 and 338000 is 33.8.
    Fixed4 value;
    TTemperatureUnit from;
    TTemperatureUnit to;
    Fixed4 expected;
};

// Lets googletest name a failing case by its name instead of printing the struct's bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class TemperatureConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TemperatureConversion, GivesTheSameTemperatureInTheOtherUnit) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(ConvertTemperature(c.value, c.from, c.to), c.expected);
}

// Short names for the case list; Fh rather than F because F is the Fixed4 helper.
constexpr auto C = TTemperatureUnit::Celsius;
constexpr auto Fh = TTemperatureUnit::Fahrenheit;
constexpr auto None = TTemperatureUnit::None;

// Worked numbers: 33 F is (33 − 32) × 5 / 9 = 0.5555… C, stored as 5556, and 1 C is 1 × 9 / 5 + 32
// = 33.8 F, stored as 338000. A conversion from no unit returns the value unchanged. Each case's
// name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Units, TemperatureConversion,
    ::testing::Values(ConversionCase{"BoilingPointToFahrenheit", F(100), C, Fh, F(212)},
                      ConversionCase{"BoilingPointToCelsius", F(212), Fh, C, F(100)},
                      ConversionCase{"FreezingPoint", F(0), C, Fh, F(32)},
                      ConversionCase{"MinusFortyIsBothUnits", F(-40), Fh, C, F(-40)},
                      // 33 F is 0.5555... C: rounded to 0.0001.
                      ConversionCase{"FractionRoundsToTheLastDecimal", F(33), Fh, C, 5556},
                      ConversionCase{"OneDegreeCelsius", F(1), C, Fh, 338000},
                      ConversionCase{"SameUnitUnchanged", F(100), C, C, F(100)},
                      ConversionCase{"NoUnitUnchanged", F(100), None, Fh, F(100)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the table

class TemperatureUnitChange : public ValuesFixture {
protected:
    // Built on first use and then reused by every test of the fixture.
    static const TRowTable& table() {
        static const TRowTable t(ParameterTable);
        return t;
    }
    // Both helpers work on the ControlMode column, the one whose changes set ParametersModified.
    static Fixed4 value(int row) { return parameter(row).Value_Index[ControlMode]; }
    static void set(int row, Fixed4 v) { parameter(row).Value_Index[ControlMode] = v; }
};

// Worked values: 100 C is 212 F and 240 C is 464 F, while 101 C is 213.8 F and is stored as 214. A
// row holding its DisabledValue keeps it, and a non-temperature row is untouched. The change sets
// the modified mark and the row's refresh flag.
TEST_F(TemperatureUnitChange, ToFahrenheitConvertsEverySettingButOff) {
    const int alarm = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const int trip = parameterRow(QStringLiteral("Stator Phase A1 Trip Temperature"));
    const int top = parameterRow(QStringLiteral("RTD 12 Alarm Temperature"));
    const int odd = parameterRow(QStringLiteral("RTD 12 Trip Temperature"));
    const int delay = parameterRow(QStringLiteral("Digital Input 1 Time Delay"));
    set(alarm, F(100));
    set(trip, parameter(trip).DisabledValue);
    set(top, F(240));
    set(odd, F(101)); // 213.8 F: whole degrees, as the device holds them
    const Fixed4 delayBefore = value(delay);

    EXPECT_TRUE(ChangeTemperatureUnit(table(), unitRow(), ControlMode, F(1)));

    EXPECT_EQ(value(unitRow()), F(1));
    EXPECT_EQ(value(alarm), F(212));
    EXPECT_EQ(value(trip), parameter(trip).DisabledValue);
    EXPECT_EQ(value(top), F(464));
    EXPECT_EQ(value(odd), F(214));
    EXPECT_EQ(value(delay), delayBefore);
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_TRUE(parameter(alarm).Refresh_Prm);
}

// Worked values: 212 F is 100 C, and 33 F is 0.56 C, which rounds to 1. 32 F is 0 C, below the
// row's Celsius range 1..125, so it is clamped to 1.
TEST_F(TemperatureUnitChange, BackToCelsiusRoundsAndClampsIntoTheNewRange) {
    const int alarm = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const int trip = parameterRow(QStringLiteral("Stator Phase A1 Trip Temperature"));
    // 1..125 C or 32..257 F; 0 is Off.
    const int internal = parameterRow(QStringLiteral("Unit Internal Alarm Temperature"));
    ASSERT_TRUE(IsRangeListParameter(table(), internal));
    setUnit(1, ControlMode);
    set(alarm, F(212));
    set(trip, F(33));
    set(internal, F(32)); // 0 C lies below the Celsius range

    EXPECT_TRUE(ChangeTemperatureUnit(table(), unitRow(), ControlMode, F(0)));

    EXPECT_EQ(value(alarm), F(100));
    EXPECT_EQ(value(trip), F(1));
    EXPECT_EQ(value(internal), F(1));
}

// Each case returns false and stores nothing: the same unit, a unit value outside the list, a row
// that is no list, or a row past the end. Because nothing is stored, the shared values stay valid
// across cases.
TEST_F(TemperatureUnitChange, NoUnitChangeStoresNothing) {
    const int alarm = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const int delay = parameterRow(QStringLiteral("Digital Input 1 Time Delay"));
    set(alarm, F(100));
    struct Case {
        const char* name;
        int row;
        Fixed4 newUnit;
    };
    const Case cases[] = {
        {"the same unit", unitRow(), F(0)},
        {"a value outside the list", unitRow(), F(7)},
        {"a row that is no list", delay, F(1)},
        {"a row that does not exist", ParameterCount + 1, F(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ChangeTemperatureUnit(table(), c.row, ControlMode, c.newUnit));
        EXPECT_EQ(value(unitRow()), F(0));
        EXPECT_EQ(value(alarm), F(100));
        EXPECT_EQ(ParametersModified, 0);
    }
}

// Only the WorkingColumn values are converted, and since that column is not the ControlMode column
// no modified mark is set.
TEST_F(TemperatureUnitChange, OnlyTheColumnGivenChanges) {
    const int alarm = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    set(alarm, F(100));
    parameter(alarm).Value_Index[WorkingColumn] = F(100);
    EXPECT_TRUE(ChangeTemperatureUnit(table(), unitRow(), WorkingColumn, F(1)));
    EXPECT_EQ(parameter(alarm).Value_Index[WorkingColumn], F(212));
    EXPECT_EQ(value(alarm), F(100));
    EXPECT_EQ(value(unitRow()), F(0));
    // The working column is no program memory.
    EXPECT_EQ(ParametersModified, 0);
}

// ---------------------------------------------------------------- write order

class GroupWriteOrderTest : public ValuesFixture {
protected:
    static const TRowTable& table() {
        static const TRowTable t(ParameterTable);
        return t;
    }
    // The device has no motor rows: these tests give the items rows of their
    // own.
    static void mapItem(TDependencyIndex item, int row) {
        DependencyMap[static_cast<std::size_t>(item)] = row;
    }
};

// An RTD temperature is written after the unit of temperature, so the device reads it in the right
// unit.
TEST_F(GroupWriteOrderTest, ATemperatureGoesAfterTheUnitOfTemperature) {
    const int alarm = parameterRow(QStringLiteral("RTD 9 Alarm Temperature"));
    const TGroupWriteOrder order = GroupWriteOrder(table(), alarm);
    EXPECT_EQ(order.Leading, std::vector<int>{unitRow()});
    EXPECT_EQ(order.Row, alarm);
}

// Rows outside a group lead with nothing. A row past the end gives Row 0 and an empty list.
TEST_F(GroupWriteOrderTest, OtherRowsGoAlone) {
    for (const char* title :
         {"Digital Input 1 Time Delay", "Unit of Temperature", "Stator Phase A1 Type"}) {
        SCOPED_TRACE(title);
        const int row = parameterRow(QString::fromLatin1(title));
        const TGroupWriteOrder order = GroupWriteOrder(table(), row);
        EXPECT_TRUE(order.Leading.empty());
        EXPECT_EQ(order.Row, row);
    }
    const TGroupWriteOrder none = GroupWriteOrder(table(), ParameterCount + 1);
    EXPECT_TRUE(none.Leading.empty());
    EXPECT_EQ(none.Row, 0);
}

// The motor FLA row leads with the CT value, frame rating, turns through the CT and service
// factor, in that order. Unmapping the frame rating (-1) and mapping the service factor onto row
// 40 itself leaves {30, 32}.
TEST_F(GroupWriteOrderTest, TheMotorCurrentGoesAfterWhatItsRangeDependsOn) {
    mapItem(deiMotorFla, 40);
    mapItem(deiCtValue, 30);
    mapItem(deiFrameRating, 31);
    mapItem(deiNumberOfTurnsThroughCt, 32);
    mapItem(deiServiceFactor, 33);
    TGroupWriteOrder order = GroupWriteOrder(table(), 40);
    EXPECT_EQ(order.Leading, (std::vector<int>{30, 31, 32, 33}));
    EXPECT_EQ(order.Row, 40);

    // An item without a row is left out, and the row never leads itself.
    mapItem(deiFrameRating, -1);
    mapItem(deiServiceFactor, 40);
    order = GroupWriteOrder(table(), 40);
    EXPECT_EQ(order.Leading, (std::vector<int>{30, 32}));
}

} // namespace
