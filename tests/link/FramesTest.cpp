// Request frames compared byte for byte with the frames that independent
// Modbus implementations build for the same requests: libmodbus (RTU and
// Modbus TCP, through a socket pair it writes into) and pymodbus (ASCII and
// RTU framers, run with the system's Python).

#include "LinkFixture.h"
#include "WuvoModbusFrames.h"

#include <QProcess>
#include <modbus.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The enumerators' values are sent to the Python script as the kind field (0 read … 5
// diagnostics), so their order must match the script's if-chain.
enum class Kind { Read, WriteMany, WriteOne, Coil, Mask, Diagnostics };

// One request described once, so the link, libmodbus and pymodbus can each build a frame for it.
struct RequestCase {
    Kind kind;
    quint8 address;
    quint16 first;
    QList<quint16> values; // count for reads; values for writes; masks for FC 22
};

// Fills a write with values spread over all 16 bits: i=1 gives 0x1111+0x0F0F=0x2020, and i=3 gives
// 0x3333. Once the sum passes 0xFFFF, the cast keeps only its low 16 bits.
QList<quint16> pattern(int count) {
    QList<quint16> values;
    for (int i = 0; i < count; ++i)
        values.append(static_cast<quint16>(0x1111 * i + 0x0F0F * (i % 3)));
    return values;
}

// Addresses stay within 1..247, the range libmodbus accepts.
std::vector<RequestCase> requestCases() {
    // The cases cover address 0, the largest read (125 registers), the largest multi-write (123),
    // and a coil set on and off. Diagnostics are left out because libmodbus cannot build them.
    return {
        {Kind::Read, 1, 1001, QList<quint16>(2)},
        {Kind::Read, 1, 0, QList<quint16>(1)},
        {Kind::Read, 247, 40000, QList<quint16>(125)},
        {Kind::WriteMany, 1, 1001, {0x1234}},
        {Kind::WriteMany, 17, 1088, {0x00FF, 0xFF00}},
        {Kind::WriteMany, 200, 2, pattern(123)},
        {Kind::WriteOne, 17, 1001, {0xBEEF}},
        {Kind::Coil, 17, 5, {1}},
        {Kind::Coil, 17, 6, {0}},
        {Kind::Mask, 17, 1001, {0xF0F0, 0x0101}},
    };
}

// Sends the request through our link (which writes into the fake transport).
TWuvoBuffer ourFrame(TWuvoModbus& link, FakeTransportState& state, const RequestCase& c) {
    // Exactly one new frame is expected per request, so a request that is sent twice or not at all
    // fails the check below. No reply is scripted, so the call's own result is not looked at.
    const qsizetype before = state.Written.size();
    // A copy is used because the read is given a list whose size sets the register count and which
    // it may fill, while c has to stay unchanged.
    QList<quint16> values = c.values;
    switch (c.kind) {
    case Kind::Read:
        link.ReadHoldingRegisters(c.address, c.first, values, nullptr);
        break;
    case Kind::WriteMany:
        link.WriteMultipleRegisters(c.address, c.first, c.values, nullptr);
        break;
    case Kind::WriteOne:
        link.WriteSingleRegister(c.address, c.first, c.values[0], nullptr);
        break;
    case Kind::Coil:
        link.WriteSingleCoil(c.address, c.first, c.values[0] != 0, nullptr);
        break;
    case Kind::Mask:
        link.MaskWriteRegister(c.address, c.first, c.values[0], c.values[1], nullptr);
        break;
    case Kind::Diagnostics:
        link.Diagnostics_ReturnQueryData(c.address, c.values[0], nullptr);
        break;
    }
    EXPECT_EQ(state.Written.size(), before + 1);
    // If nothing was written, an empty buffer is returned, so the comparison fails instead of
    // reading past the list.
    return state.Written.isEmpty() ? TWuvoBuffer() : state.Written.last();
}

// A libmodbus master whose requests go into one end of a socket pair; the
// test reads them from the other end. Nobody answers, so each call returns
// after the (short) response time-out.
class LibmodbusMaster {
public:
    // libmodbus gets m_fds[0] as its socket in place of opening the device or connecting, and the
    // test reads m_fds[1]. The time-out is 0 s plus 1000 µs, so each unanswered call returns after
    // about 1 ms.
    explicit LibmodbusMaster(bool tcp) {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds), 0);
        m_ctx =
            tcp ? modbus_new_tcp("127.0.0.1", 1502) : modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
        modbus_set_socket(m_ctx, m_fds[0]);
        modbus_set_response_timeout(m_ctx, 0, 1000);
    }
    // The context is freed before both ends of the pair are closed.
    ~LibmodbusMaster() {
        modbus_free(m_ctx);
        close(m_fds[0]);
        close(m_fds[1]);
    }
    // The request call fails once its time-out passes and its result is ignored. Only the bytes it
    // pushed into the socket count.
    TWuvoBuffer frame(const RequestCase& c) {
        modbus_set_slave(m_ctx, c.address);
        std::vector<uint16_t> values(c.values.begin(), c.values.end());
        switch (c.kind) {
        case Kind::Read:
            modbus_read_registers(m_ctx, c.first, static_cast<int>(values.size()), values.data());
            break;
        case Kind::WriteMany:
            modbus_write_registers(m_ctx, c.first, static_cast<int>(values.size()), values.data());
            break;
        case Kind::WriteOne:
            modbus_write_register(m_ctx, c.first, values[0]);
            break;
        case Kind::Coil:
            modbus_write_bit(m_ctx, c.first, values[0] ? TRUE : FALSE);
            break;
        case Kind::Mask:
            modbus_mask_write_register(m_ctx, c.first, values[0], values[1]);
            break;
        case Kind::Diagnostics:
            ADD_FAILURE() << "libmodbus has no diagnostics request";
            break;
        }
        TWuvoBuffer sent;
        char buffer[512];
        for (;;) {
            // Reads without blocking until nothing is left: n<=0 means the pair is empty or the
            // read failed, and either one ends the frame.
            const ssize_t n = recv(m_fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                break;
            sent.append(buffer, n);
        }
        return sent;
    }

private:
    // Set to -1 so the destructor's close calls have defined values even if socketpair failed.
    int m_fds[2] = {-1, -1};
    modbus_t* m_ctx = nullptr;
};

// The frames pymodbus builds for the requests, per framer ("ascii", "rtu"),
// one request per line.
const char* const PymodbusScript = R"(
import sys
from pymodbus.framer.ascii_framer import ModbusAsciiFramer
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.register_read_message import ReadHoldingRegistersRequest
from pymodbus.register_write_message import (WriteMultipleRegistersRequest,
    WriteSingleRegisterRequest, MaskWriteRegisterRequest)
from pymodbus.bit_write_message import WriteSingleCoilRequest
from pymodbus.diag_message import ReturnQueryDataRequest
framer = {'ascii': ModbusAsciiFramer, 'rtu': ModbusRtuFramer}[sys.argv[1]](None)
for line in sys.stdin:
    kind, unit, first, *values = [int(x) for x in line.split()]
    if kind == 0: r = ReadHoldingRegistersRequest(first, values[0], unit=unit)
    elif kind == 1: r = WriteMultipleRegistersRequest(first, values, unit=unit)
    elif kind == 2: r = WriteSingleRegisterRequest(first, values[0], unit=unit)
    elif kind == 3: r = WriteSingleCoilRequest(first, bool(values[0]), unit=unit)
    elif kind == 4: r = MaskWriteRegisterRequest(first, values[0], values[1], unit=unit)
    else: r = ReturnQueryDataRequest(values[0], unit=unit)
    print(framer.buildPacket(r).hex())
)";

// Each case becomes one line, "kind address first" plus the count for reads or the values for
// writes. For example, {Read, 1, 1001, two registers} becomes "0 1 1001 2". The script prints one
// hex frame per line for the chosen framer.
QList<TWuvoBuffer> pymodbusFrames(const char* framer, const std::vector<RequestCase>& cases) {
    QByteArray input;
    for (const RequestCase& c : cases) {
        const int count = static_cast<int>(c.values.size());
        input += QByteArray::number(static_cast<int>(c.kind)) + ' ' +
                 QByteArray::number(c.address) + ' ' + QByteArray::number(c.first);
        if (c.kind == Kind::Read)
            input += ' ' + QByteArray::number(count);
        else
            for (const quint16 v : c.values)
                input += ' ' + QByteArray::number(v);
        input += '\n';
    }
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(PymodbusScript), QString::fromLatin1(framer)});
    python.write(input);
    python.closeWriteChannel();
    // Allows the interpreter up to 60 s. Its error output is shown if the exit code is not zero.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<TWuvoBuffer> frames;
    // Blank lines, such as the one after the final newline, are skipped so that there is one frame
    // per case.
    for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            frames.append(QByteArray::fromHex(line.trimmed()));
    return frames;
}

class FramesTest : public LinkFixture {};

TEST_F(FramesTest, RtuFramesEqualLibmodbus) {
    // Both media are held to libmodbus's RTU frame, so wmmTcpIp must send the same bytes, CRC
    // included, as a serial RTU link.
    for (TWuvoModbus_Medium medium : {wmmModbusRtu, wmmTcpIp}) {
        Reopen(medium);
        LibmodbusMaster master(false);
        for (const RequestCase& c : requestCases()) {
            const TWuvoBuffer expected = master.frame(c);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(ourFrame(link, state, c).toHex(' '), expected.toHex(' '))
                << "medium " << medium << ", function kind " << static_cast<int>(c.kind);
        }
    }
}

// libmodbus's first identifier is taken from its frame's first two bytes. After that, every later
// frame, header included, must match byte for byte.
TEST_F(FramesTest, ModbusTcpFramesEqualLibmodbusWithAdvancingTransactionId) {
    OpenLink(wmmModbusTcp);
    LibmodbusMaster master(true);
    bool first = true;
    for (const RequestCase& c : requestCases()) {
        const TWuvoBuffer expected = master.frame(c);
        // A Modbus TCP request has at least a 7-byte header plus the function code.
        ASSERT_GE(expected.size(), 8);
        if (first) {
            // Start from libmodbus's first identifier; from then on both must
            // advance by one per request.
            link.SetTransactionIdentifier(MakeWord(expected[0], expected[1]));
            first = false;
        }
        EXPECT_EQ(ourFrame(link, state, c).toHex(' '), expected.toHex(' '));
    }
}

TEST_F(FramesTest, AsciiAndRtuFramesEqualPymodbus) {
    std::vector<RequestCase> cases = requestCases();
    // Diagnostics are compared with pymodbus only. first is passed to the script but not used
    // there.
    cases.push_back({Kind::Diagnostics, 9, 0, {0x1234}});
    cases.push_back({Kind::Diagnostics, 9, 0, {0xA5C3}});
    for (const char* framer : {"ascii", "rtu"}) {
        Reopen(QByteArray(framer) == "ascii" ? wmmModbusAscii : wmmModbusRtu);
        const QList<TWuvoBuffer> expected = pymodbusFrames(framer, cases);
        // One frame per case, or the index pairing below would compare the wrong requests.
        ASSERT_EQ(expected.size(), static_cast<qsizetype>(cases.size()));
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(ourFrame(link, state, cases[i]), expected[static_cast<qsizetype>(i)])
                << framer << " request " << i;
    }
}

// wmoInvertErrorCheck sends the CRC high byte first.
TEST_F(FramesTest, InvertedErrorCheckSwapsTheCrcBytes) {
    OpenLink(wmmModbusRtu, wmoInvertErrorCheck);
    LibmodbusMaster master(false);
    const RequestCase c{Kind::Read, 1, 1001, QList<quint16>(2)};
    const TWuvoBuffer expected = master.frame(c);
    TWuvoBuffer swapped = expected;
    // The last two bytes are the CRC, so swapping them gives the frame the inverted check should
    // produce.
    std::swap(swapped[swapped.size() - 1], swapped[swapped.size() - 2]);
    EXPECT_EQ(ourFrame(link, state, c).toHex(' '), swapped.toHex(' '));
}

// Diagnostics belong to serial lines: on a TCP medium nothing is sent.
TEST_F(FramesTest, DiagnosticsAreRefusedOnTcpMedia) {
    for (TWuvoModbus_Medium medium : {wmmModbusTcp, wmmTcpIp}) {
        Reopen(medium);
        EXPECT_FALSE(link.Diagnostics_ReturnQueryData(1, 0x1234, nullptr));
        EXPECT_TRUE(state.Written.isEmpty());
    }
}

// Over the limits the request is refused before anything is sent.
TEST_F(FramesTest, TooManyRegistersAreRefusedUnsent) {
    for (TWuvoModbus_Medium medium : {wmmModbusAscii, wmmModbusRtu, wmmModbusTcp, wmmTcpIp}) {
        Reopen(medium);
        // A refused request must not use up a transaction identifier.
        const quint16 tid = link.TransactionIdentifier();
        // 126 registers is one more than a read allows. The list must come back untouched, still
        // all 7s.
        QList<quint16> read126(126, 7);
        EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, read126, nullptr));
        EXPECT_EQ(read126, QList<quint16>(126, 7));
        QList<quint16> none;
        EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, none, nullptr));
        // 124 registers is one more than a multi-write allows, and empty lists are refused too.
        EXPECT_FALSE(link.WriteMultipleRegisters(1, 1001, QList<quint16>(124, 1), nullptr));
        EXPECT_FALSE(link.WriteMultipleRegisters(1, 1001, QList<quint16>(), nullptr));
        EXPECT_TRUE(state.Written.isEmpty());
        EXPECT_EQ(link.TransactionIdentifier(), tid);
        // The largest allowed requests do go out.
        QList<quint16> read125(125, 0);
        link.ReadHoldingRegisters(1, 1001, read125, nullptr);
        link.WriteMultipleRegisters(1, 1001, QList<quint16>(123, 1), nullptr);
        // Both largest requests go out once each, and no refused request left a frame behind.
        EXPECT_EQ(state.Written.size(), 2);
    }
}

// The body "0103ZZ7" gives 01, 03, then 00 for the unreadable pair "ZZ", and the trailing lone "7"
// is dropped. A frame missing the leading ':' or the closing "\r\n" is rejected.
TEST(AsciiCodec, DecodesPairsIgnoringAnOddDigitAndReadingBadPairsAsZero) {
    TWuvoBuffer binary;
    ASSERT_TRUE(DecodeAsciiAdu(":0103ZZ7\r\n", binary));
    EXPECT_EQ(binary, Hex("01 03 00"));
    EXPECT_TRUE(DecodeAsciiAdu(":\r\n", binary));
    EXPECT_TRUE(binary.isEmpty());
    EXPECT_FALSE(DecodeAsciiAdu("0103\r\n", binary));
    EXPECT_FALSE(DecodeAsciiAdu(":0103\r", binary));
    EXPECT_FALSE(DecodeAsciiAdu(":0103", binary));
}

// The lengths work out as follows: RTU and wmmTcpIp are address + function + 5 + 2 CRC = 9, Modbus
// TCP is a 7-byte header + function + 5 = 13, and ASCII is ':' + 2×(address + function + 5 + LRC)
// + CRLF = 1+16+2 = 19.
TEST(ExpectedLength, FollowsTheMediumFraming) {
    // A 2-register read: 5 bytes after the function code.
    EXPECT_EQ(ExpectedResponseLength(wmmModbusRtu, 5), 9);
    EXPECT_EQ(ExpectedResponseLength(wmmTcpIp, 5), 9);
    EXPECT_EQ(ExpectedResponseLength(wmmModbusTcp, 5), 13);
    EXPECT_EQ(ExpectedResponseLength(wmmModbusAscii, 5), 19);
    // wmmRadio expects one byte more than the 5 that follow the function code.
    EXPECT_EQ(ExpectedResponseLength(wmmRadio, 5), 6);
}

} // namespace
