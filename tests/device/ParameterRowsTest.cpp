// The parameter rows, their value lists and data items against the device's
// register map, for the first build and for every firmware.

#include "DeviceFixture.h"
#include "ExpectedDevice.h"
#include "RowTable.h"

#include <set>

namespace {

// The expected items are the row's full value list filtered to the row's minimum..maximum, kept in
// list order. Each item must be enabled in all five modes and carry no Ext. Only the
// temperature-unit list tags units, Celsius for the first item and Fahrenheit for the second.
void expectValueList(const PRM_REC& rec, const ExpectedParameter& e) {
    ExpectedList expected;
    for (const ExpectedItem& item : ExpectedValueList(e.list))
        if (item.value >= e.minimum && item.value <= e.maximum)
            expected.push_back(item);
    ASSERT_EQ(rec.ValueSTR.TOTAL(), static_cast<int>(expected.size())) << e.title.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TDescItem& item = rec.ValueSTR.Items[i];
        EXPECT_EQ(item.TrValue, expected[i].value) << e.title.toStdString() << " item " << i;
        EXPECT_EQ(item.Text, expected[i].text) << e.title.toStdString() << " item " << i;
        EXPECT_EQ(item.Enable, (std::array<bool, 5>{true, true, true, true, true}));
        EXPECT_TRUE(item.Ext.isEmpty());
        TTemperatureUnit unit = TTemperatureUnit::None;
        if (e.list == pliUnitOfTemperature)
            unit = i == 0 ? TTemperatureUnit::Celsius : TTemperatureUnit::Fahrenheit;
        EXPECT_EQ(item.Units, unit);
    }
}

// Compares the rows in use with the expected map of a firmware.
void expectParameterRows(int firmwareIndex) {
    std::vector<ExpectedParameter> rows = ExpectedParameters(firmwareIndex);
    ASSERT_EQ(ParameterCount, static_cast<int>(rows.size()));
    QString previousGroup;
    int groupOrdinal = 0;
    for (int row = 1; row <= ParameterCount; ++row) {
        // Table rows count from 1, while the expected vector counts from 0.
        ExpectedParameter e = rows[static_cast<std::size_t>(row - 1)];
        // The default of register 1103 is taken from BuiltInServiceAccessCode, not from the
        // documentation table.
        if (e.reg == 1103)
            e.defaultValue = BuiltInServiceAccessCode();
        const PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
        SCOPED_TRACE(QStringLiteral("firmware %1 row %2 register %3")
                         .arg(firmwareIndex)
                         .arg(row)
                         .arg(e.reg)
                         .toStdString());
        // The ordinal goes up each time the group letter changes from the row before, so the first
        // row counts as 1. A letter that comes back after another group counts as a new group.
        if (QString(QLatin1Char(e.group)) != previousGroup) {
            previousGroup = QString(QLatin1Char(e.group));
            ++groupOrdinal;
        }
        EXPECT_EQ(rec.Index, row);
        EXPECT_EQ(rec.Num, row);
        EXPECT_EQ(rec.PRMNUM, row);
        EXPECT_EQ(rec.PRMADDR, e.reg);
        EXPECT_EQ(rec.Menu, QLatin1Char(e.group));
        EXPECT_EQ(rec.Menu_Sub, QLatin1Char('1'));
        EXPECT_EQ(rec.intTreeMainIndex, groupOrdinal);
        EXPECT_EQ(rec.Title, e.title);
        // The id is "F" followed by the register minus 1000, padded to three digits, so register
        // 1003 gives "F003".
        EXPECT_EQ(rec.PARAMETER_ID,
                  QStringLiteral("F%1").arg(e.reg - 1000, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(rec.SaveId, e.key);
        EXPECT_EQ(rec.EDIT_TYPE, e.editType);
        EXPECT_EQ(rec.PrmListId, e.list);
        EXPECT_EQ(rec.Range_Step.Divisor, Fixed4One);
        ASSERT_FALSE(rec.Range_Step.Ranges.empty());
        EXPECT_EQ(rec.Range_Step.Ranges[0].Minimum, F(e.minimum));
        EXPECT_EQ(rec.Range_Step.Ranges[0].Maximum, F(e.maximum));
        EXPECT_EQ(rec.Range_Step.Ranges[0].Ext, e.unit);
        if (e.fahrenheit) {
            ASSERT_EQ(rec.Range_Step.Ranges.size(), 2u);
            EXPECT_EQ(rec.Range_Step.Ranges[1].Ext, QStringLiteral("°F"));
            EXPECT_EQ(rec.Range_Step.Ranges[1].Minimum, F(e.fahrenheit->first));
            EXPECT_EQ(rec.Range_Step.Ranges[1].Maximum, F(e.fahrenheit->second));
        } else {
            EXPECT_EQ(rec.Range_Step.Ranges.size(), 1u);
        }
        // Columns 0..3 and the default column all start at the row's default value.
        for (int column = 0; column <= 3; ++column)
            EXPECT_EQ(rec.Value_Index[static_cast<std::size_t>(column)], F(e.defaultValue));
        EXPECT_EQ(rec.Value_Index[DefaultColumn], F(e.defaultValue));
        // Rows are visible in modes 0..3 and hidden in mode 4.
        EXPECT_EQ(rec.Visible_M1, (std::array<bool, 5>{true, true, true, true, false}));
        EXPECT_EQ(rec.MONITOR_ONLY, e.readOnly);
        EXPECT_EQ(rec.ADVANCED, e.factoryOnly ? 1 : 0);
        EXPECT_FALSE(rec.RUNNING);
        EXPECT_FALSE(rec.KVA_TOTAL);
        EXPECT_FALSE(rec.KVA_VOLTAGE);
        EXPECT_EQ(rec.HELP_TYPE, 1);
        EXPECT_TRUE(rec.FLASHNO_INDEX.all());
        EXPECT_EQ(rec.APPLICATION_ID, FlashSetRange(1, 9));
        // A row with no "Off" value holds -Fixed4One as its disabled value.
        EXPECT_EQ(rec.DisabledValue, e.disabledValue ? F(*e.disabledValue) : -Fixed4One);
        EXPECT_EQ(rec.DisabledText, QStringLiteral("Off"));
        EXPECT_EQ(rec.StepSize, F(e.step));
        EXPECT_EQ(rec.LegacyIndex, -1);
        expectValueList(rec, e);
    }
    // Rows past the end hold nothing.
    for (int row = ParameterCount + 1; row <= MaxParameters; ++row) {
        if (const auto& rec = ParameterTable[static_cast<std::size_t>(row)]) {
            EXPECT_EQ(rec->PRMADDR, 0) << "stale row " << row;
            EXPECT_TRUE(rec->Title.isEmpty()) << "stale row " << row;
        }
    }
}

// Builds a map from each data item to the register of the row that lists it. Every item in the
// parameter range must then either map to a row in use with that register, or map to -1 if no row
// lists it.
void expectParameterItems(int firmwareIndex) {
    std::map<int, int> expectedRegister;
    for (const ExpectedParameter& e : ExpectedParameters(firmwareIndex))
        for (TDependencyIndex item : e.items)
            expectedRegister[item] = e.reg;
    for (int item = FirstParameterItem; item <= LastParameterItem; ++item) {
        const int row = DependencyMap[static_cast<std::size_t>(item)];
        const auto it = expectedRegister.find(item);
        if (it == expectedRegister.end()) {
            EXPECT_EQ(row, -1) << "item " << item;
            continue;
        }
        ASSERT_GE(row, 1) << "item " << item;
        ASSERT_LE(row, ParameterCount) << "item " << item;
        EXPECT_EQ(ParameterTable[static_cast<std::size_t>(row)]->PRMADDR, it->second)
            << "item " << item;
    }
}

} // namespace

using ParameterRowsTest = DeviceFixture;

TEST_F(ParameterRowsTest, FirstBuildGivesTheStandardFirmwareMap) {
    EXPECT_EQ(ParameterCount, 100);
    expectParameterRows(0);
    expectParameterItems(0);
    // The first build leaves the transfer column alone.
    for (int row = 1; row <= ParameterCount; ++row)
        EXPECT_EQ(parameter(row).Value_Index[TransferColumn], 0);
}

TEST_F(ParameterRowsTest, ItemsWithoutARowStayUnmapped) {
    for (TDependencyIndex item : {deiCtValue, deiFrameRating, deiMotorFla, deiMotorFla2,
                                  deiNumberOfTurnsThroughCt, deiServiceFactor})
        EXPECT_EQ(DependencyMap[item], -1) << item;
    // deiNone maps to 0, not to -1 like the other unmapped items.
    EXPECT_EQ(DependencyMap[deiNone], 0);
    EXPECT_EQ(parameter(DependencyMap[deiTemperatureRange]).PRMADDR, 1003);
    EXPECT_EQ(parameter(DependencyMap[deiTemperatureUnits]).Title,
              QStringLiteral("Unit of Temperature"));
}

TEST_F(ParameterRowsTest, SpecialRegistersNameTheirDeviceRegisters) {
    // The special registers come in this fixed order, and rebuilding for firmware 7 or 8 must not
    // change them.
    const std::array<quint16, SpecialRegisterCount> expected = {1101, 1107, 1089, 1090, 1088, 1091,
                                                                1092, 1093, 1119, 1120, 1121};
    EXPECT_EQ(SpecialRegisters, expected);
    for (int fw : {7, 8}) {
        selectFirmware(fw);
        EXPECT_EQ(SpecialRegisters, expected) << "firmware " << fw;
    }
}

TEST_F(ParameterRowsTest, RelaySettingsFilterTheirListByRange) {
    // Relay 1's range admits only 19, so its list is cut down to "Any Trip". Relay 2's list keeps
    // 19 items.
    const PRM_REC& relay1 = *parameterAt(1082);
    ASSERT_EQ(relay1.ValueSTR.TOTAL(), 1);
    EXPECT_EQ(relay1.ValueSTR.Items[0].Text, QStringLiteral("Any Trip"));
    EXPECT_EQ(relay1.ValueSTR.Items[0].TrValue, 19);
    EXPECT_EQ(parameterAt(1083)->ValueSTR.TOTAL(), 19);
    const PRM_REC& secondary = *parameterAt(1081);
    ASSERT_EQ(secondary.ValueSTR.TOTAL(), 2);
    EXPECT_EQ(secondary.ValueSTR.Items[1].TrValue, 5);
    // The list of register 1094 fills all DESC_REC::MaxItems entries.
    EXPECT_EQ(parameterAt(1094)->ValueSTR.TOTAL(), DESC_REC::MaxItems);
}

class FirmwareRowsTest : public DeviceFixture, public ::testing::WithParamInterface<int> {};

// Each firmware index is rebuilt and checked against its own map. The signal count stays at 38 for
// every firmware, and no row uses register 1075.
TEST_P(FirmwareRowsTest, RebuildGivesTheMapOfTheFirmware) {
    selectFirmware(GetParam());
    expectParameterRows(GetParam());
    expectParameterItems(GetParam());
    EXPECT_EQ(SignalCount, 38);
    // Registers are unique among the rows in use.
    std::set<int> registers;
    for (int row = 1; row <= ParameterCount; ++row)
        EXPECT_TRUE(registers.insert(parameter(row).PRMADDR).second) << parameter(row).PRMADDR;
    EXPECT_EQ(registers.count(1075), 0u);
}

INSTANTIATE_TEST_SUITE_P(AllFirmware, FirmwareRowsTest, ::testing::Range(0, 15));
