// Write protection: strict mode refuses writes until the service code was
// written to 1103; a libmodbus master plays the program's part.

#include "Simulator.h"

#include <modbus/modbus.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace zen60sim;

namespace {

class Master {
public:
    // Each master talks to unit 1 on the loopback address with a 1 s response timeout.
    explicit Master(int port) : m_ctx(modbus_new_tcp("127.0.0.1", port)) {
        modbus_set_slave(m_ctx, 1);
        modbus_set_response_timeout(m_ctx, 1, 0);
        m_connected = modbus_connect(m_ctx) == 0;
    }
    ~Master() {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    bool connected() const { return m_connected; }
    // 0 on success, else the libmodbus error (EMBX... for exceptions).
    int write(int reg, int value) {
        const uint16_t v = static_cast<uint16_t>(value);
        // Success needs exactly one register written, and any other result returns errno.
        // libmodbus sets errno for exception replies too.
        return modbus_write_registers(m_ctx, reg, 1, &v) == 1 ? 0 : errno;
    }
    int read(int reg) {
        uint16_t v = 0;
        // -1 marks a failed read, so a returned 0 is a real register value.
        return modbus_read_registers(m_ctx, reg, 1, &v) == 1 ? v : -1;
    }

private:
    modbus_t* m_ctx;
    bool m_connected = false;
};

// The refuse exception configured in the simulator and the errno libmodbus reports for it: 4 gives
// EMBXSFAIL, 3 gives EMBXILVAL.
struct RefuseCase {
    int exception;
    int error;
};

void PrintTo(const RefuseCase& c, std::ostream* os) {
    *os << "exception" << c.exception;
}

class StrictUnlockTest : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(StrictUnlockTest, RefusesParameterWritesUntilTheCodeWasWritten) {
    Simulator sim;
    sim.addDevice(1);
    UnlockConfig unlock;
    unlock.strict = true;
    unlock.refuseException = static_cast<std::uint8_t>(GetParam().exception);
    sim.setUnlock(unlock);
    ASSERT_TRUE(sim.start());
    Master master(sim.port());
    ASSERT_TRUE(master.connected());

    // The refused write must leave the register at its default 0, as the read below checks.
    EXPECT_EQ(master.write(1050, 1), GetParam().error);
    EXPECT_EQ(master.read(1050), 0);
    // The clock is set without an unlock.
    EXPECT_EQ(master.write(1092, 30), 0);
    // A wrong code keeps the device locked.
    EXPECT_EQ(master.write(1103, kDefaultServiceCode + 1), 0);
    EXPECT_EQ(master.write(1050, 1), GetParam().error);
    // A write to 1103 is accepted even while locked, so the code can always be given.
    EXPECT_EQ(master.write(1103, kDefaultServiceCode), 0);
    EXPECT_EQ(master.write(1050, 1), 0);
    EXPECT_EQ(master.read(1050), 1);

    // The log shows each write with the lock state it met.
    std::vector<std::pair<int, bool>> writes; // register, unlocked
    // Only FC16 entries are kept, each with the lock state it met. The 1103 write with the right
    // code still shows false; only the write after it shows true.
    for (const LogEntry& e : sim.log())
        if (e.function == 16)
            writes.push_back({e.start, e.unlocked});
    const std::vector<std::pair<int, bool>> expected = {{1050, false}, {1092, false}, {1103, false},
                                                        {1050, false}, {1103, false}, {1050, true}};
    EXPECT_EQ(writes, expected);
}

INSTANTIATE_TEST_SUITE_P(RefuseCodes, StrictUnlockTest,
                         ::testing::Values(RefuseCase{4, EMBXSFAIL}, RefuseCase{3, EMBXILVAL}));

TEST(UnlockTest, LenientAcceptsEveryWrite) {
    Simulator sim;
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    Master master(sim.port());
    EXPECT_EQ(master.write(1083, 4), 0);
    EXPECT_EQ(master.read(1083), 4);
}

TEST(UnlockTest, ExpiresAfterKWrites) {
    Simulator sim;
    sim.addDevice(1);
    UnlockConfig unlock;
    unlock.strict = true;
    // With a limit of two, the two guarded writes after the unlock succeed and the third is
    // refused with the default exception, EMBXSFAIL. A new unlock makes writes accepted again.
    unlock.expiryWrites = 2;
    sim.setUnlock(unlock);
    ASSERT_TRUE(sim.start());
    Master master(sim.port());
    EXPECT_EQ(master.write(1103, kDefaultServiceCode), 0);
    EXPECT_EQ(master.write(1050, 1), 0);
    EXPECT_EQ(master.write(1049, 3), 0);
    EXPECT_EQ(master.write(1049, 4), EMBXSFAIL);
    EXPECT_EQ(master.write(1103, kDefaultServiceCode), 0);
    EXPECT_EQ(master.write(1049, 4), 0);
}

TEST(UnlockTest, ExpiresAfterTime) {
    Simulator sim;
    Bank& bank = sim.addDevice(1);
    UnlockConfig unlock;
    unlock.strict = true;
    unlock.expiryMs = 300; // long enough for a loaded machine to check the unlock in time
    sim.setUnlock(unlock);
    ASSERT_TRUE(sim.start());
    Master master(sim.port());
    EXPECT_EQ(master.write(1103, kDefaultServiceCode), 0);
    EXPECT_TRUE(bank.isUnlocked());
    // The 400 ms sleep outlasts the 300 ms expiry, so the next guarded write is refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(master.write(1050, 1), EMBXSFAIL);
}

TEST(UnlockTest, ServiceRegisterReadsTheCodeOrZero) {
    Simulator sim;
    sim.addDevice(1);
    UnlockConfig unlock;
    unlock.code = 4321;
    sim.setUnlock(unlock);
    ASSERT_TRUE(sim.start());
    Master master(sim.port());
    EXPECT_EQ(master.read(1103), 4321);
    // setUnlock takes effect on a simulator that is already running, with no restart.
    unlock.codeReadsZero = true;
    sim.setUnlock(unlock);
    EXPECT_EQ(master.read(1103), 0);
}

} // namespace
