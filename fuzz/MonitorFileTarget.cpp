// The monitor setup-file reader fed arbitrary files, read twice as the panel
// reads it. Both passes must agree; a file that is read must name a signal
// row (or none) for each meter and meter types of its two-character fields;
// a refused file must say why; the shared file is always closed.
//
// Input: one byte of answers to give (OK or Cancel), then the file's bytes.

#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "FileDrive.h"
#include "FuzzSupport.h"
#include "MonitorFile.h"
#include "MonitorState.h"
#include "ServiceAccess.h"

namespace {
struct Outcome {
    bool read = false;
    bool signalsSeen = false;
    bool meterTypesSeen = false;
    std::array<int, 5> signalRows{};
    std::array<qint64, 5> meterTypes{};
    bool operator==(const Outcome&) const = default;
};

Outcome readOnce(const QString& fileName, quint16 pass, quint8 answerBits) {
    MonitorFileSignals.fill(0);
    MonitorFileMeterTypes.fill(0);
    FuzzAnswers answers(answerBits, mrOk, mrCancel);
    TMonitorFileReader reader;
    Outcome outcome;
    outcome.read = reader.ReadMonitorFile(fileName, pass);
    outcome.signalsSeen = reader.SignalsSeen();
    outcome.meterTypesSeen = reader.MeterTypesSeen();
    outcome.signalRows = MonitorFileSignals;
    outcome.meterTypes = MonitorFileMeterTypes;
    FUZZ_CHECK(!ProjectTextFile.isOpen());
    if (!outcome.read)
        FUZZ_CHECK(answers.shown() > 0);
    return outcome;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInitialize(argc, argv);
    DeviceShellHooks() = DeviceHooks{};
    ReloadServiceAccessCode();
    InitializeDeviceDescription();
    ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    InitializeMonitorState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size < 1)
        return 0;
    const QString fileName = FuzzWriteFile(
        QStringLiteral("fuzz.KX-ZEN60M"),
        QByteArray(reinterpret_cast<const char*>(input + 1), static_cast<qsizetype>(size - 1)));

    const Outcome first = readOnce(fileName, 0, input[0]);
    const Outcome second = readOnce(fileName, 1, static_cast<quint8>(~input[0]));
    FuzzTrace("monitor: read %d, meter types %d, signals %d %d %d %d", first.read,
              first.meterTypesSeen, first.signalRows[1], first.signalRows[2], first.signalRows[3],
              first.signalRows[4]);
    FUZZ_CHECK(first == second);
    if (!first.read)
        return 0;
    FUZZ_CHECK(first.signalsSeen);
    for (int n = 1; n <= 4; ++n) {
        const int row = first.signalRows[static_cast<std::size_t>(n)];
        FUZZ_CHECK(row >= 0 && row <= SignalCount);
        FUZZ_CHECK(row == 0 || (SignalTable[static_cast<std::size_t>(row)] &&
                                !SignalTable[static_cast<std::size_t>(row)]->SaveId.isEmpty()));
        // Two characters of the line: -9 .. 99.
        const qint64 type = first.meterTypes[static_cast<std::size_t>(n)];
        FUZZ_CHECK(type >= -9 * Fixed4One && type <= 99 * Fixed4One);
        if (!first.meterTypesSeen)
            FUZZ_CHECK(type == 0);
    }
    return 0;
}
