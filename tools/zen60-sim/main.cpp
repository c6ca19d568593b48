// zen60-sim: serves one or more simulated KX-ZEN60 devices until interrupted.
//
//   zen60-sim --medium tcp --port 5020 --address 1 --address 2:202
//   zen60-sim --medium rtu-pty            (prints the path for the program)
//   zen60-sim --medium rtu-serial --device /dev/ttyUSB0 --strict
//
// While it runs, lines on standard input control it: "fault <fault>",
// "clear", "log", "unlock", "quit" ("help" lists them).

#include "PtyPair.h"
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>

using namespace zen60sim;

namespace {

// Set by the signal handler and by the quit command, and read by the main loop. It is atomic
// because the handler runs asynchronously.
std::atomic<bool> g_quit{false};

// Does nothing but set the flag; the loop notices it within one poll timeout.
void OnSignal(int) {
    g_quit = true;
}

void PrintHelp() {
    std::printf("commands:\n"
                "  fault <fault>  add a fault, e.g. fault bad-crc*3, fault delay:1500@2,\n"
                "                 fault exception:2#1001-1010 (kind[:value][@address][/function]"
                "[#first-last][*count])\n"
                "  clear          remove every fault\n"
                "  log [n]        print the last n requests (default 20)\n"
                "  lock           lock every device again (strict mode)\n"
                "  quit           end the simulator\n"
                "fault kinds:");
    // Appends each name that FaultNames returns on the same line.
    for (const std::string& name : FaultNames())
        std::printf(" %s", name.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// Handles one input line with its newline already removed. The first word picks the command, and
// everything after the first space is its argument.
void Command(Simulator& sim, const std::string& line) {
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    // Blank lines, and lines that start with a space, give an empty word and are ignored.
    if (word.empty())
        return;
    if (word == "fault") {
        std::string error;
        // When parsing fails, ParseFault fills error, which is printed, and no fault is added.
        if (auto rule = ParseFault(rest, &error)) {
            sim.addFault(*rule);
            std::printf("fault added: %s\n", rest.c_str());
        } else {
            std::printf("%s\n", error.c_str());
        }
    } else if (word == "clear") {
        sim.clearFaults();
        std::printf("faults cleared\n");
    } else if (word == "log") {
        const auto log = sim.log();
        // Without an argument, the last 20 requests are printed.
        const std::size_t n = rest.empty() ? 20 : std::stoul(rest);
        // Starts at the entry that leaves n entries to print: 30 entries with n = 20 start at
        // index 10, and fewer than n entries start at 0.
        for (std::size_t i = log.size() > n ? log.size() - n : 0; i < log.size(); ++i)
            std::printf("%s\n", Describe(log[i]).c_str());
    } else if (word == "lock") {
        // Locks each device again.
        for (int a : sim.addresses())
            sim.device(a)->lock();
        std::printf("locked\n");
    } else if (word == "quit" || word == "exit") {
        // Only sets the flag; the loop ends after the current read's lines are handled.
        g_quit = true;
    } else {
        // Any other word, "help" included, prints the command list.
        PrintHelp();
    }
    // Flushes so replies appear at once even when output goes to a pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zen60-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated KX-ZEN60 devices over Modbus TCP, RTU over TCP or RTU."));
    parser.addHelpOption();
    // Options with a default report that value when not given. Options without one read as empty
    // text, which toInt and toUInt turn into 0.
    parser.addOptions({
        {{QStringLiteral("m"), QStringLiteral("medium")},
         QStringLiteral("tcp, rtu-tcp, rtu-pty or rtu-serial (default tcp)."),
         QStringLiteral("medium"),
         QStringLiteral("tcp")},
        {{QStringLiteral("p"), QStringLiteral("port")},
         QStringLiteral("TCP port (default 5020; 0 picks a free one)."),
         QStringLiteral("port"),
         QStringLiteral("5020")},
        {{QStringLiteral("d"), QStringLiteral("device")},
         QStringLiteral("Serial device for rtu-serial."),
         QStringLiteral("path")},
        {{QStringLiteral("a"), QStringLiteral("address")},
         QStringLiteral("A device at this address, optionally with its firmware number "
                        "(1:136, 2:202). Repeat for a network; default 1:136."),
         QStringLiteral("address[:firmware]")},
        {QStringLiteral("strict"),
         QStringLiteral("Refuse writes until the service code was written to 1103.")},
        {QStringLiteral("code"),
         QStringLiteral("Service code (default %1).").arg(kDefaultServiceCode),
         QStringLiteral("number")},
        {QStringLiteral("refuse"), QStringLiteral("Exception code of a refused write (default 4)."),
         QStringLiteral("code")},
        {QStringLiteral("pacing"), QStringLiteral("Pace replies as a line at this baud rate."),
         QStringLiteral("baud")},
        {QStringLiteral("events"), QStringLiteral("Number of stored events, 0..447 (default 447)."),
         QStringLiteral("n")},
        {QStringLiteral("fault"),
         QStringLiteral("A fault from the start, e.g. bad-crc*3 (repeatable)."),
         QStringLiteral("fault")},
        {QStringLiteral("gateway-exception"),
         QStringLiteral("TCP: answer absent unit ids with this exception (10 or 11)."),
         QStringLiteral("code")},
        {QStringLiteral("verbose"), QStringLiteral("Print every request.")},
    });
    // process handles --help and option errors itself, ending the program.
    parser.process(app);

    SimConfig config;
    const QString medium = parser.value(QStringLiteral("medium"));
    // Both rtu-pty and rtu-serial map to the serial medium; they differ only in where the device
    // path comes from below.
    if (medium == QLatin1String("tcp"))
        config.medium = Medium::Tcp;
    else if (medium == QLatin1String("rtu-tcp"))
        config.medium = Medium::RtuOverTcp;
    else if (medium == QLatin1String("rtu-pty") || medium == QLatin1String("rtu-serial"))
        config.medium = Medium::RtuSerial;
    else {
        std::fprintf(stderr, "unknown medium %s\n", qPrintable(medium));
        return 2;
    }
    // A port of 0 lets the simulator pick a free one, which is read back later with sim.port().
    config.port = parser.value(QStringLiteral("port")).toInt();
    config.pacingBaud = parser.value(QStringLiteral("pacing")).toInt();
    // When not given, pacing and gateway-exception both become 0.
    config.absentUnitException =
        static_cast<std::uint8_t>(parser.value(QStringLiteral("gateway-exception")).toInt());

    // Declared before sim, so it is destroyed after it, and the pseudo-terminal stays open for as
    // long as the simulator serves on it.
    std::unique_ptr<PtyPair> pty;
    if (medium == QLatin1String("rtu-pty")) {
        pty = std::make_unique<PtyPair>();
        if (!pty->isReady()) {
            std::fprintf(stderr, "%s\n", qPrintable(pty->error()));
            return 1;
        }
        // The simulator takes the device end; the other end is printed for the program under test.
        config.device = pty->deviceEnd().toStdString();
    } else if (medium == QLatin1String("rtu-serial")) {
        config.device = parser.value(QStringLiteral("device")).toStdString();
        if (config.device.empty()) {
            std::fprintf(stderr, "rtu-serial needs --device\n");
            return 2;
        }
    }

    Simulator sim(config);
    UnlockConfig unlock;
    unlock.strict = parser.isSet(QStringLiteral("strict"));
    // The service code and the refuse exception override the UnlockConfig defaults only when
    // given.
    if (parser.isSet(QStringLiteral("code")))
        unlock.code = static_cast<std::uint16_t>(parser.value(QStringLiteral("code")).toUInt());
    if (parser.isSet(QStringLiteral("refuse")))
        unlock.refuseException =
            static_cast<std::uint8_t>(parser.value(QStringLiteral("refuse")).toUInt());
    sim.setUnlock(unlock);

    QStringList addresses = parser.values(QStringLiteral("address"));
    // Without --address there is a single device at address 1 with the default firmware.
    if (addresses.isEmpty())
        addresses << QStringLiteral("1");
    const int events = parser.isSet(QStringLiteral("events"))
                           ? parser.value(QStringLiteral("events")).toInt()
                           : kEventCapacity;
    // Each entry has the form "address[:firmware]": "2:202" gives address 2 with firmware 202, and
    // "1" uses kDefaultFirmware. An address that is not a number, or lies outside 1..254, ends the
    // program with code 2.
    for (const QString& entry : addresses) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        bool ok = false;
        const int address = parts[0].toInt(&ok);
        const int firmware = parts.size() > 1 ? parts[1].toInt() : kDefaultFirmware;
        if (!ok || address < 1 || address > 254) {
            std::fprintf(stderr, "bad address %s (1..254)\n", qPrintable(entry));
            return 2;
        }
        Bank& bank = sim.addDevice(address, firmware);
        // Every device gets the same number of stored events; the second argument is 5 when any
        // events are stored and 0 when none are.
        bank.fillEvents(events, events > 0 ? 5 : 0);
    }
    // Faults from the command line are added before start, so they apply from the first request.
    // Any fault that fails to parse ends the program with code 2.
    for (const QString& text : parser.values(QStringLiteral("fault"))) {
        std::string error;
        auto rule = ParseFault(text.toStdString(), &error);
        if (!rule) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        sim.addFault(*rule);
    }

    std::string error;
    // Failures while starting exit with code 1, while bad arguments exit with code 2.
    if (!sim.start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The handlers are installed once serving has begun, so Ctrl+C and SIGTERM end the loop and
    // still reach sim.stop.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::printf("zen60-sim: devices");
    for (int a : sim.addresses())
        std::printf(" %d (firmware %d)", a, sim.device(a)->firmware());
    std::printf("%s\n", unlock.strict ? ", strict unlock" : "");
    if (config.medium == Medium::RtuSerial)
        std::printf("zen60-sim: RTU on %s\n",
                    pty ? qPrintable(pty->programEnd()) : config.device.c_str());
    else
        std::printf("zen60-sim: %s on 127.0.0.1:%d\n",
                    config.medium == Medium::Tcp ? "Modbus TCP" : "RTU over TCP", sim.port());
    std::printf("zen60-sim: type \"help\" for commands, Ctrl+C ends\n");
    std::fflush(stdout);

    const bool verbose = parser.isSet(QStringLiteral("verbose"));
    std::size_t shown = 0;
    bool input = true;
    std::string line;
    // poll waits at most 200 ms, so the quit flag and the verbose log are checked about five times
    // a second even when no input arrives.
    while (!g_quit) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // With input false, poll watches no descriptor and only sleeps for the timeout, and
        // p.revents stays 0, so nothing is read.
        const int ready = ::poll(&p, input ? 1 : 0, 200);
        // POLLHUP is accepted too, so a closed input is read, returns 0, and is no longer watched.
        if (ready > 0 && (p.revents & (POLLIN | POLLHUP))) {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                input = false; // no terminal: run until a signal
            } else {
                // Bytes are collected until a newline. Each complete line is handed to Command and
                // removed, and a partial line waits for the next read.
                line.append(buffer, static_cast<std::size_t>(n));
                for (auto nl = line.find('\n'); nl != std::string::npos; nl = line.find('\n')) {
                    Command(sim, line.substr(0, nl));
                    line.erase(0, nl + 1);
                }
            }
        }
        if (verbose) {
            const auto log = sim.log();
            // shown counts the log entries already printed, so each pass prints only the new ones.
            for (; shown < log.size(); ++shown)
                std::printf("%s\n", Describe(log[shown]).c_str());
            std::fflush(stdout);
        }
    }
    // Stops serving before main returns.
    sim.stop();
    return 0;
}
