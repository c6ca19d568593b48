// The request log lists every frame received, in order, with what was
// answered; and the simulator program serves an independent master.

#include "SimTestSupport.h"
#include "Simulator.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zen60sim;
using simtest::RawLink;
using simtest::RtuRead;
using simtest::RtuWrite;

namespace {

// Frames go out raw over RTU-over-TCP so that malformed and unanswered frames are logged too.
// There is one log entry per frame, whatever the answer.
TEST(RequestLogTest, ListsEveryFrameInOrder) {
    SimConfig config;
    config.medium = zen60sim::Medium::RtuOverTcp;
    Simulator sim(config);
    sim.addDevice(1);
    sim.addDevice(2, 145);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));

    QByteArray broken = RtuRead(1, 1001, 2);
    // The log still takes the address and function from the broken frame, but its start and count
    // read 0 and its answer is BadFrame.
    broken[2] = 0x05; // the CRC no longer fits
    // replyBytes is the size the answer should have, and 0 means no answer.
    struct Step {
        QByteArray request;
        int replyBytes;
    };
    // The fault is tied to address 2 and used once, so only the fifth step's entry lists
    // "bad-crc".
    sim.addFault(*ParseFault("bad-crc@2*1"));
    // Reply sizes: 18 registers give 1+1+1+36+2 = 41 bytes, an FC16 echo is 8, one register is 7,
    // and an exception is 5. Address 9 has no bank, and the broken frame gets no answer.
    const Step steps[] = {
        {RtuRead(1, 1001, 18), 41}, {RtuWrite(1, 1050, {1}), 8},
        {RtuRead(9, 1104, 1), 0},   {broken, 0},
        {RtuRead(2, 1104, 1), 7},   {RtuRead(1, 1125, 1), 5},
    };
    std::vector<QByteArray> replies;
    // Frames that expect silence wait only 150 ms, so the test does not stall for a full second on
    // each of them.
    for (const Step& s : steps)
        replies.push_back(link.ask(s.request, s.replyBytes, s.replyBytes ? 1000 : 150).bytes);
    // Unanswered frames give the client no sign they were handled, so the test waits until all six
    // are logged.
    ASSERT_TRUE(sim.waitForRequests(6, 1000));
    const auto log = sim.log();
    ASSERT_EQ(log.size(), 6u);

    struct Expected {
        int address, function, start, count;
        Answer answer;
        int exception;
        const char* faults;
    } const expected[] = {
        {1, 3, 1001, 18, Answer::Reply, 0, ""},       {1, 16, 1050, 1, Answer::Reply, 0, ""},
        {9, 3, 1104, 1, Answer::Absent, 0, ""},       {1, 3, 0, 0, Answer::BadFrame, 0, ""},
        {2, 3, 1104, 1, Answer::Reply, 0, "bad-crc"}, {1, 3, 1125, 1, Answer::Exception, 2, ""},
    };
    for (std::size_t i = 0; i < log.size(); ++i) {
        // SCOPED_TRACE attaches the entry's description to any failure in this iteration.
        SCOPED_TRACE(Describe(log[i]));
        EXPECT_EQ(log[i].address, expected[i].address);
        EXPECT_EQ(log[i].function, expected[i].function);
        EXPECT_EQ(log[i].start, expected[i].start);
        EXPECT_EQ(log[i].count, expected[i].count);
        EXPECT_EQ(log[i].answer, expected[i].answer);
        EXPECT_EQ(log[i].exception, expected[i].exception);
        EXPECT_EQ(log[i].faults, expected[i].faults);
        // The exact bytes both ways.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(log[i].request.data()),
                             static_cast<qsizetype>(log[i].request.size())),
                  steps[i].request);
        // Replies are compared with what actually arrived: empty for silent steps, and the
        // corrupted bytes for the bad-crc step.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(log[i].reply.data()),
                             static_cast<qsizetype>(log[i].reply.size())),
                  replies[i]);
        if (i > 0) {
            EXPECT_GE(log[i].ms, log[i - 1].ms);
        }
    }
    // A read logs the values it returned and a write logs the values it took, such as 145, the
    // firmware given to address 2.
    EXPECT_EQ(log[0].values.size(), 18u);                    // the values read
    EXPECT_EQ(log[1].values, std::vector<std::uint16_t>{1}); // the value written
    EXPECT_EQ(log[4].values, std::vector<std::uint16_t>{145});

    sim.clearLog();
    EXPECT_EQ(sim.logSize(), 0u);
}

// Port 0 lets the system pick a free port, and the program reports it in its startup banner.
TEST(SimulatorProgramTest, ServesMbpollAndQuitsOnCommand) {
    QProcess program;
    program.start(QStringLiteral(ZEN60_SIM_PROGRAM),
                  {QStringLiteral("--medium"), QStringLiteral("tcp"), QStringLiteral("--port"),
                   QStringLiteral("0"), QStringLiteral("--address"), QStringLiteral("3:145"),
                   QStringLiteral("--fault"), QStringLiteral("exception:6@3*1")});
    ASSERT_TRUE(program.waitForStarted());
    QString banner;
    static const QRegularExpression portLine(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
    QRegularExpressionMatch match;
    // Output is collected until the banner shows the port, or until 5 s pass with no new output.
    while (!(match = portLine.match(banner)).hasMatch() && program.waitForReadyRead(5000))
        banner += QString::fromLocal8Bit(program.readAllStandardOutput());
    ASSERT_TRUE(match.hasMatch()) << qPrintable(banner);
    const QStringList args = {
        QStringLiteral("-m"), QStringLiteral("tcp"),      QStringLiteral("-p"),
        match.captured(1),    QStringLiteral("-a"),       QStringLiteral("3"),
        QStringLiteral("-r"), QStringLiteral("1104"),     QStringLiteral("-0"),
        QStringLiteral("-1"), QStringLiteral("127.0.0.1")};
    // The first request meets the injected "busy" exception, the second is read.
    EXPECT_TRUE(simtest::RunMbpoll(args).isEmpty());
    // The exception fault was used once, so the second run reads the firmware 145 set by
    // "--address 3:145".
    EXPECT_EQ(simtest::RunMbpoll(args), QList<int>{145});

    // The program takes commands on stdin: "log" prints the entries, and "quit" ends it with exit
    // code 0.
    program.write("log\nquit\n");
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(output.contains(QStringLiteral("a3 fc3 1104+1 locked -> exception 6")))
        << qPrintable(output);
}

} // namespace
