// An independent master (mbpoll) reads the simulator over Modbus TCP and over
// RTU on a pty pair: the parameter defaults and each bank's firmware.

#include "PtyPair.h"
#include "SimTestSupport.h"
#include "Simulator.h"

#include <gtest/gtest.h>

using namespace zen60sim;

namespace {

// The first parameter run a full read sends: RTD inputs 1 to 4 and the two
// registers of input 5, all "Off".
const QList<int> kFirstRun = {0, 0, 465, 465, 0, 0, 465, 465, 0, 0, 465, 465, 0, 0, 465, 465, 0, 0};
// Registers 1049..1066: a later run with numbers, lists and "Off" values.
const QList<int> kThirdRun = {6, 0, 0, 1, 0, 1, 0, 1, 0, 0, 9999, 0, 1, 0, 1, 0, 0, 9999};

struct Medium {
    const char* name;
    bool rtu;
};

void PrintTo(const Medium& medium, std::ostream* os) {
    *os << medium.name;
}

class MbpollTest : public ::testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        SimConfig config;
        if (GetParam().rtu) {
            ASSERT_TRUE(m_pty.isReady()) << qPrintable(m_pty.error());
            config.medium = zen60sim::Medium::RtuSerial;
            config.device = m_pty.deviceEnd().toStdString();
        }
        m_sim = std::make_unique<Simulator>(config);
        m_sim->addDevice(1);
        m_sim->addDevice(17, 202);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
    }

    QList<int> read(int address, int start, int count) {
        QStringList args = {
            QStringLiteral("-a"),   QString::number(address), QStringLiteral("-r"),
            QString::number(start), QStringLiteral("-c"),     QString::number(count),
            QStringLiteral("-0"),   QStringLiteral("-1"),     QStringLiteral("-t"),
            QStringLiteral("4"),    QStringLiteral("-o"),     QStringLiteral("1")};
        if (GetParam().rtu)
            args << QStringLiteral("-m") << QStringLiteral("rtu") << QStringLiteral("-b")
                 << QStringLiteral("19200") << QStringLiteral("-P") << QStringLiteral("none")
                 << m_pty.programEnd();
        else
            args << QStringLiteral("-m") << QStringLiteral("tcp") << QStringLiteral("-p")
                 << QString::number(m_sim->port()) << QStringLiteral("127.0.0.1");
        QString output;
        const QList<int> values = simtest::RunMbpoll(args, &output);
        EXPECT_EQ(values.size(), count) << qPrintable(output);
        return values;
    }

    PtyPair m_pty;
    std::unique_ptr<Simulator> m_sim;
};

TEST_P(MbpollTest, ReadsDefaultParametersAndFirmware) {
    EXPECT_EQ(read(1, 1001, 18), kFirstRun);
    EXPECT_EQ(read(1, 1049, 18), kThirdRun);
    EXPECT_EQ(read(1, 1104, 1), QList<int>{136});
    EXPECT_EQ(read(17, 1104, 1), QList<int>{202});
    // The bank's own address sits in 1087.
    EXPECT_EQ(read(17, 1087, 1), QList<int>{17});

    const auto log = m_sim->log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].address, 1);
    EXPECT_EQ(log[0].start, 1001);
    EXPECT_EQ(log[0].count, 18);
    EXPECT_EQ(log[3].address, 17);
    EXPECT_EQ(log[3].values, std::vector<std::uint16_t>{202});
}

INSTANTIATE_TEST_SUITE_P(Media, MbpollTest,
                         ::testing::Values(Medium{"Tcp", false}, Medium{"RtuPty", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
