// The trend-file reader fed arbitrary files, both passes as the playback
// loads a file. The passes must agree on the outcome and the record count; a
// file that is read names a signal row (or none) for each channel, each
// record's date is no earlier than the file's date, and the times move
// forward (a time that runs back by more than half a day is the next day); a
// refused file must say why; the shared file is always closed.
//
// Input: one byte of answers to give (OK or Cancel, Yes or No), then the
// file's bytes.

#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "FileDrive.h"
#include "FuzzSupport.h"
#include "ServiceAccess.h"
#include "TrendFileReader.h"
#include "TrendState.h"
#include "TrendTime.h"

#include <cmath>
#include <vector>

namespace {
constexpr qint64 HalfDayMs = 12 * 60 * 60 * 1000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInitialize(argc, argv);
    DeviceShellHooks() = DeviceHooks{};
    ReloadServiceAccessCode();
    InitializeDeviceDescription();
    ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    ModelNumber = ModelList[1]->InvNum.Maximum;
    FlashNumber = 136;
    InitializeTrendState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size < 1)
        return 0;
    const QString fileName = FuzzWriteFile(
        QStringLiteral("fuzz.KX-ZEN60O"),
        QByteArray(reinterpret_cast<const char*>(input + 1), static_cast<qsizetype>(size - 1)));

    FuzzAnswers answers(input[0], mrOk, mrCancel);
    TrendFileReader reader;
    int count = -1;
    const bool scanned = reader.ScanTrendFile(fileName, count);
    FuzzTrace("trend: scanned %d, %d records", scanned, count);
    FUZZ_CHECK(!ProjectTextFile.isOpen());
    if (!scanned) {
        FUZZ_CHECK(answers.shown() > 0);
        return 0;
    }
    FUZZ_CHECK(count >= 0);
    const auto signalRows = reader.TrendChannelSignal;
    for (const int row : signalRows)
        FUZZ_CHECK(row >= 0 && row <= SignalCount &&
                   (row == 0 || SignalTable[static_cast<std::size_t>(row)]));

    std::vector<TrendRecord> records;
    const bool loaded =
        reader.ReadTrendRecords(fileName, [&](const TrendRecord& r) { records.push_back(r); });
    FUZZ_CHECK(!ProjectTextFile.isOpen());
    FUZZ_CHECK(loaded);
    FUZZ_CHECK(static_cast<int>(records.size()) == count);
    FUZZ_CHECK(reader.TrendChannelSignal == signalRows);

    const TDateTime firstDay =
        reader.FileDate.isValid() ? TrendDateTimeOf(reader.FileDate, 0) : -1e300;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const TDateTime time = records[k].Time;
        FuzzTrace("record %zu: %s", k,
                  qPrintable(FromTrendDateTime(time).toString(Qt::ISODateWithMs)));
        FUZZ_CHECK(std::isfinite(time));
        FUZZ_CHECK(time >= firstDay);
        if (reader.FileDate.isValid())
            FUZZ_CHECK(time < firstDay + static_cast<double>(records.size()) + 1);
        // A step back of more than half a day is the next day; half a day
        // exactly may go either way.
        if (k > 0)
            FUZZ_CHECK(FromTrendDateTime(time) >=
                       FromTrendDateTime(records[k - 1].Time).addMSecs(-HalfDayMs));
    }
    return 0;
}
