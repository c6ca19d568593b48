// The register bank of one simulated device, without a medium.

#include "Bank.h"

#include <gtest/gtest.h>

#include <set>

using namespace zen60sim;

namespace {

// Registers are unsigned 16-bit values; this reads them as two's complement, so 65526 becomes -10,
// for temperatures below zero.
std::int16_t Signed(std::uint16_t reg) {
    return static_cast<std::int16_t>(reg);
}

// Register 1074 defaults to 50 for firmware up to 143 (0 included), to 0 at 144 and to 1 from 145
// on; 1104 reports the firmware the bank was built with.
TEST(BankTest, UnitInternalAlarmDefaultFollowsTheFirmware) {
    const struct {
        int firmware;
        int value;
    } cases[] = {{0, 50}, {136, 50}, {143, 50}, {144, 0}, {145, 1}, {202, 1}};
    for (const auto& c : cases) {
        Bank bank(1, c.firmware);
        EXPECT_EQ(bank.value(1074), c.value) << c.firmware;
        EXPECT_EQ(bank.value(1104), c.firmware);
    }
}

TEST(BankTest, DefaultsOfTheLaterRegisters) {
    Bank bank(42);
    // Covers 1076..1087 in order; the constructor's argument, 42, comes back in the last of them,
    // 1087.
    const std::vector<std::uint16_t> expected = {0, 1, 0, 1, 0, 5, 19, 9, 13, 0, 1, 42};
    EXPECT_EQ(bank.read(1076, 12).values, expected); // 1076..1087
    EXPECT_EQ(bank.read(1094, 6).values, (std::vector<std::uint16_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bank.value(1103), kDefaultServiceCode);
}

// Writing 2 to 1101 puts 1050 back to 0 and 1083 back to 9, its default in the test above, and
// 1101 reads 0 once the command has run.
TEST(BankTest, FactoryResetCommands) {
    Bank bank(1);
    bank.write(1050, {1});
    bank.write(1083, {4});
    EXPECT_EQ(bank.write(1101, {2}).exception, 0);
    EXPECT_EQ(bank.value(1050), 0);
    EXPECT_EQ(bank.value(1083), 9);
    EXPECT_EQ(bank.value(1101), 0);

    // Command 1 brings the highest temperatures down to the present ones:
    // stator 1 is near its top at 16 s and near its bottom at 76 s.
    bank.freezeSignals(16);
    // 2005 is stator 1's present temperature, and 2017, twelve registers on, is its highest.
    const int top = Signed(bank.value(2005));
    EXPECT_EQ(Signed(bank.value(2017)), top);
    bank.freezeSignals(76);
    const int bottom = Signed(bank.value(2005));
    EXPECT_LT(bottom, top - 10);
    // The highest value holds its peak while the present one falls.
    EXPECT_EQ(Signed(bank.value(2017)), top);
    bank.write(1101, {1});
    EXPECT_EQ(Signed(bank.value(2017)), bottom);
    // Commands are logged in the order they were written.
    EXPECT_EQ(bank.commands(), (std::vector<int>{2, 1}));
}

TEST(BankTest, SignalsVarySlowlyAndStayConsistent) {
    Bank bank(1);
    std::set<int> stator1;
    bool negativeAmbient = false;
    // Sixty frozen moments from 0 to 295 s; each reads 2001..2037 into v[0]..v[36].
    for (int t = 0; t < 300; t += 5) {
        bank.freezeSignals(t);
        const auto v = bank.read(2001, 37).values;
        // v[0] names the hottest of the six stator channels (1..6), and v[1] must equal the
        // largest of v[4]..v[9].
        const int hottest = v[0];
        ASSERT_GE(hottest, 1);
        ASSERT_LE(hottest, 6);
        int highest = -1000;
        for (int i = 0; i < 6; ++i)
            highest = std::max<int>(highest, Signed(v[4 + i]));
        EXPECT_EQ(Signed(v[1]), highest);
        EXPECT_EQ(Signed(v[4 + hottest - 1]), highest);
        // v[2], register 2003, stays within 7..12.
        EXPECT_GE(v[2], 7);
        EXPECT_LE(v[2], 12);
        // Highest temperatures never fall below the present ones.
        for (int i = 0; i < 12; ++i)
            EXPECT_GE(Signed(v[16 + i]), Signed(v[4 + i]));
        stator1.insert(Signed(v[4]));
        EXPECT_GE(Signed(v[4]), 50);
        EXPECT_LE(Signed(v[4]), 75);
        // Ambient (2014) goes below zero at some moment; for example, -5 goes out on the wire as
        // 65531.
        if (Signed(v[13]) < 0) {
            negativeAmbient = true;
            EXPECT_GT(v[13], 65000); // two's complement on the wire
        }
        EXPECT_LE(v[36], 7); // relay bits 0..2
    }
    // More than five distinct stator 1 readings show that the signal moves over the run.
    EXPECT_GT(stator1.size(), 5u);
    EXPECT_TRUE(negativeAmbient);
}

TEST(BankTest, TemperaturesFollowTheUnitParameter) {
    Bank bank(1);
    bank.freezeSignals(10);
    const int celsius = Signed(bank.value(2005));
    bank.write(1095, {1});
    // For example, 60 °C gives lround(140.0) = 140.
    EXPECT_EQ(Signed(bank.value(2005)), static_cast<int>(std::lround(celsius * 9.0 / 5 + 32)));
}

TEST(BankTest, RelayTestEnergisesTheRelay) {
    Bank bank(1);
    // At time 0, relay bit 0 is already set; writing 3 to 1099 adds bit 2, giving 5, and 1099
    // keeps the 3.
    bank.freezeSignals(0);
    EXPECT_EQ(bank.value(2037), 1);
    bank.write(1099, {3});
    EXPECT_EQ(bank.value(2037), 1 | 4);
    EXPECT_EQ(bank.value(1099), 3);
}

TEST(BankTest, ClockFieldsAreWrittenOneByOne) {
    Bank bank(1);
    bank.setClock(QDateTime(QDate(2024, 3, 31), QTime(10, 0, 0)));
    // The clock starts at 31 March 2024, 10:00; the year is set to 2023 first, so the following
    // month write meets a non-leap February.
    EXPECT_EQ(bank.write(1088, {2023}).exception, 0);
    // 31 February does not exist: the day is cut to the month's last.
    EXPECT_EQ(bank.write(1089, {2}).exception, 0);
    EXPECT_EQ(bank.value(1090), 28);
    // Month 13 and hour 24 are refused with exception 3 and change nothing: the month stays 2 and
    // the hour stays 10.
    EXPECT_EQ(bank.write(1089, {13}).exception, 3);
    EXPECT_EQ(bank.write(1091, {24}).exception, 3);
    const auto clock = bank.read(1088, 6).values;
    EXPECT_EQ(clock[0], 2023);
    EXPECT_EQ(clock[1], 2);
    EXPECT_EQ(clock[3], 10);
}

TEST(BankTest, FaultHistoryLatestFirst) {
    Bank bank(1);
    // Each record takes four registers: slot 0 sits at 1107..1110, slot 1 at 1111..1114 and slot 2
    // at 1115..1118.
    bank.setFaultRecord(0, {5, 1, 1515, 1112});
    bank.setFaultRecord(2, {15, 0, 1111, 1111});
    const auto first = bank.read(1107, 8).values;
    const auto rest = bank.read(1115, 4).values;
    EXPECT_EQ(std::vector<std::uint16_t>(first.begin(), first.begin() + 4),
              (std::vector<std::uint16_t>{5, 1, 1515, 1112}));
    EXPECT_EQ(rest, (std::vector<std::uint16_t>{15, 0, 1111, 1111}));
}

TEST(BankTest, WritesOutsideTheParametersAreRefused) {
    Bank bank(1);
    // Exception 2 is returned for a write into the signal block, for a two-register write at 1124
    // and for a read at 1000.
    EXPECT_EQ(bank.write(2001, {1}).exception, 2);
    EXPECT_EQ(bank.write(1124, {1, 2}).exception, 2);
    EXPECT_EQ(bank.read(1000, 2).exception, 2);
    // The code for out-of-map requests can be changed; 2038 is just past the last signal register,
    // 2037.
    bank.setOutOfMapException(3);
    EXPECT_EQ(bank.read(2038, 1).exception, 3);
}

} // namespace
