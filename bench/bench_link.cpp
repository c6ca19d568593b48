// Frame work of the Modbus link: building a request frame and checking its
// reply must cost microseconds. libmodbus builds the same request (and
// writes it into a socket pair) as the reference.

#include "BenchRows.h"
#include "BenchRun.h"
#include "WuvoModbusFrames.h"
#include "WuvoModbusReply.h"
#include "WuvoModbusRequests.h"
#include "WuvoModbusResponse.h"

#include <benchmark/benchmark.h>
#include <modbus.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// This appends the checksum to a copy of the bytes and returns the copy.
TWuvoBuffer withCrc(TWuvoBuffer bytes) {
    AppendCrc(bytes, {});
    return bytes;
}

// The reply to an 18-register read from address 1, without checksum.
TWuvoBuffer readReplyBody() {
    // The body is address 1, function 3 and a byte count of 36 (two bytes per register), then
    // register i holding i x 100.
    TWuvoBuffer body;
    AppendByte(body, 1);
    AppendByte(body, 3);
    AppendByte(body, 36);
    for (int i = 0; i < 18; ++i)
        AppendWord(body, i * 100);
    return body;
}

// An 18-register read, as a parameter run does.
void BM_BuildAndCheckRtuRead(benchmark::State& state) {
    // The reply is built once, outside the loop. Each iteration builds the request and checks the
    // reply against it, and the reply's data is checked only when the frame itself passed.
    const TWuvoBuffer reply = withCrc(readReplyBody());
    for (auto _ : state) {
        TWuvoModbus_Pdu pdu;
        ReadHoldingRegistersPdu(1001, 18, pdu);
        TWuvoBuffer frame;
        BuildRequestAdu(wmmModbusRtu, {}, 1, pdu.FunctionCode, pdu.Request, 0, frame);
        TWuvoBuffer data;
        auto result = CheckResponse(wmmModbusRtu, {}, frame, reply, pdu.DataLength, data);
        if (result == wmeNone)
            result = CheckReplyData(pdu, data);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(data.constData());
    }
}
BENCHMARK(BM_BuildAndCheckRtuRead);

void BM_BuildAndCheckTcpWrite(benchmark::State& state) {
    const QList<quint16> values(18, 0x1234);
    // This is a Modbus TCP header: transaction 7, matching the 7 given to BuildRequestAdu, then
    // protocol 0 and length 6 for the unit, function and two words that follow. The body echoes
    // start 1001 and count 18, as a write reply does.
    TWuvoBuffer reply;
    for (const int w : {0x0007, 0, 6})
        AppendWord(reply, w);
    AppendByte(reply, 1);
    AppendByte(reply, 16);
    AppendWord(reply, 1001);
    AppendWord(reply, 18);
    for (auto _ : state) {
        TWuvoModbus_Pdu pdu;
        WriteMultipleRegistersPdu(1001, values, pdu);
        TWuvoBuffer frame;
        BuildRequestAdu(wmmModbusTcp, {}, 1, pdu.FunctionCode, pdu.Request, 7, frame);
        TWuvoBuffer data;
        auto result = CheckResponse(wmmModbusTcp, {}, frame, reply, pdu.DataLength, data);
        if (result == wmeNone)
            result = CheckReplyData(pdu, data);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_BuildAndCheckTcpWrite);

void BM_BuildAndCheckAsciiRead(benchmark::State& state) {
    const TWuvoBuffer reply = EncodeAsciiAdu(readReplyBody());
    for (auto _ : state) {
        TWuvoModbus_Pdu pdu;
        ReadHoldingRegistersPdu(1001, 18, pdu);
        TWuvoBuffer frame;
        BuildRequestAdu(wmmModbusAscii, {}, 1, pdu.FunctionCode, pdu.Request, 0, frame);
        TWuvoBuffer data;
        // Only the frame check is timed here; unlike the RTU and TCP benchmarks, the reply data is
        // not checked.
        benchmark::DoNotOptimize(
            CheckResponse(wmmModbusAscii, {}, frame, reply, pdu.DataLength, data));
    }
}
BENCHMARK(BM_BuildAndCheckAsciiRead);

// Socket pair shared by the two "build and write" benchmarks; the reader end
// is drained after each write.
struct Pipe {
    // Writes go to fds[0] and reads come from fds[1]. If socketpair fails, both stay -1 and every
    // write fails.
    int fds[2] = {-1, -1};
    Pipe() { (void)socketpair(AF_UNIX, SOCK_STREAM, 0, fds); }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    // This reads without blocking until nothing is left, so the socket buffer never fills and the
    // next write never blocks and times the wait.
    void drain() {
        char buffer[512];
        while (recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
    }
};

void BM_OursBuildAndWriteRtuRead(benchmark::State& state) {
    Pipe pipe;
    for (auto _ : state) {
        TWuvoModbus_Pdu pdu;
        ReadHoldingRegistersPdu(1001, 18, pdu);
        TWuvoBuffer frame;
        BuildRequestAdu(wmmModbusRtu, {}, 1, pdu.FunctionCode, pdu.Request, 0, frame);
        // The frame is built and written each iteration, the same work the libmodbus benchmark
        // does in one call.
        benchmark::DoNotOptimize(write(pipe.fds[0], frame.constData(), frame.size()));
        pipe.drain();
    }
}
BENCHMARK(BM_OursBuildAndWriteRtuRead);

// libmodbus frames a raw request (header and CRC) and writes it.
void BM_LibmodbusBuildAndWriteRtuRead(benchmark::State& state) {
    Pipe pipe;
    // This RTU context is never connected; modbus_set_socket points it at the pair, so its sends
    // go there.
    modbus_t* ctx = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    modbus_set_socket(ctx, pipe.fds[0]);
    // The bytes are address 1, function 3, start 0x03E9 = 1001 in high and low bytes, and count
    // 18. That is the request ReadHoldingRegistersPdu(1001, 18) builds, and libmodbus adds the
    // CRC.
    const uint8_t raw[] = {1, 3, 0x03, 0xE9, 0, 18};
    for (auto _ : state) {
        benchmark::DoNotOptimize(modbus_send_raw_request(ctx, raw, sizeof raw));
        pipe.drain();
    }
    modbus_free(ctx);
}
BENCHMARK(BM_LibmodbusBuildAndWriteRtuRead);

// Ours and libmodbus alternately, a batch of frames each per round.
void CompareInterleaved() {
    constexpr int Rounds = 21;
    // Milliseconds per batch times 1e6 over 2000 frames gives nanoseconds per frame: a 1 ms batch
    // reports 500 ns.
    constexpr int Batch = 2000;
    // Each side has its own pair, so neither drains the other's bytes.
    Pipe ours;
    Pipe theirs;
    modbus_t* ctx = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    modbus_set_socket(ctx, theirs.fds[0]);
    const uint8_t raw[] = {1, 3, 0x03, 0xE9, 0, 18};
    const TBenchMedians m = InterleavedMedians(
        Rounds,
        [&] {
            return MillisecondsOf([&] {
                       for (int i = 0; i < Batch; ++i) {
                           TWuvoModbus_Pdu pdu;
                           ReadHoldingRegistersPdu(1001, 18, pdu);
                           TWuvoBuffer frame;
                           BuildRequestAdu(wmmModbusRtu, {}, 1, pdu.FunctionCode, pdu.Request, 0,
                                           frame);
                           benchmark::DoNotOptimize(
                               write(ours.fds[0], frame.constData(), frame.size()));
                           ours.drain();
                       }
                   }) *
                   1e6 / Batch;
        },
        [&] {
            return MillisecondsOf([&] {
                       for (int i = 0; i < Batch; ++i) {
                           benchmark::DoNotOptimize(modbus_send_raw_request(ctx, raw, sizeof raw));
                           theirs.drain();
                       }
                   }) *
                   1e6 / Batch;
        });
    modbus_free(ctx);
    ReportBenchRow("RTU read request built and written to a socket", m.ours, m.reference,
                   "libmodbus", "ns");
}

} // namespace

int main(int argc, char** argv) {
    // The comparison runs only when the command line held no argument the library does not know.
    if (!RunBenchmarks(argc, argv))
        return 1;
    CompareInterleaved();
    return 0;
}
