// Writes the seed files of the file readers' fuzz targets with the program's
// own writers: fuzz_make_seeds <corpus folder> fills <folder>/project,
// <folder>/monitor and <folder>/trend (each seed one byte of answers for the
// target, then the file), and <folder>/reply with good and exception replies
// on each medium (the request's bytes, then the reply framed as the link
// frames a request).

#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "FileDrive.h"
#include "FuzzSupport.h"
#include "MonitorFile.h"
#include "ReplyRequest.h"
#include "ServiceAccess.h"
#include "TrendFileWriter.h"
#include "TrendState.h"
#include "WuvoModbusFrames.h"

#include <QDir>
#include <QFile>

namespace {
// Reads back a file one of the program's writers has just produced; a file that will not open ends
// the run through FuzzFail rather than leaving an empty seed.
QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        FuzzFail(__FILE__, __LINE__, "cannot read a written file");
    return file.readAll();
}

// The first byte is the options byte the target reads as its answers, and the file follows it.
// mkpath creates the folder as needed, and Truncate replaces a seed of the same name from an
// earlier run.
void seed(const QString& folder, const QString& name, char options, const QByteArray& file) {
    QDir().mkpath(folder);
    QFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(QByteArray(1, options) + file) < 0)
        FuzzFail(__FILE__, __LINE__, "cannot write a seed");
}

// The seed of the reply target for the header: the device's good reply, or
// its exception reply with the code.
void replySeed(const QString& folder, const QString& name, QByteArray header, int exceptionCode,
               bool twice) {
    // MakeReplyRequest parses the same six header bytes the reply target parses, so the reply
    // framed here answers the very request the target builds.
    const ReplyRequest r =
        MakeReplyRequest(reinterpret_cast<const std::uint8_t*>(header.constData()));
    QByteArray data;
    quint8 function = r.pdu.FunctionCode;
    // An exception reply is the function code with bit 7 set, then one byte holding the code; for
    // example, function 3 with code 2 gives 0x83 0x02.
    if (exceptionCode > 0) {
        function |= 0x80;
        data.append(static_cast<char>(exceptionCode));
    } else if (r.kind == 0) {
        data.append(static_cast<char>(2 * r.count));
        for (int i = 0; i < r.count; ++i) {
            data.append(static_cast<char>(0x12 + i));
            data.append(static_cast<char>(0xA0 + i));
        }
    } else {
        // For the other kinds the reply carries the first DataLength bytes of the request's data;
        // for a write of several registers that is the first register and the count.
        data = r.pdu.Request.left(r.pdu.DataLength);
    }
    TWuvoModbus_Options options;
    // Bit 2 of the header makes the target expect the checksum high byte first, so the reply is
    // framed the same way.
    if (r.invertCrc)
        options |= wmoInvertErrorCheck;
    QByteArray frame;
    // The reply is framed with the same builder that frames requests. The register word doubles as
    // the Modbus TCP transaction identifier, so the target's transaction check holds.
    if (!BuildRequestAdu(r.medium, options, r.address, function, data, r.word, frame))
        FuzzFail(__FILE__, __LINE__, "reply not framed");
    QByteArray echo;
    // On an echoing serial line the device's bytes begin with the request's own frame, which the
    // link drops. It is therefore framed with the original function code and the full request
    // data.
    if (r.echo && !BuildRequestAdu(r.medium, options, r.address, r.pdu.FunctionCode, r.pdu.Request,
                                   r.word, echo))
        FuzzFail(__FILE__, __LINE__, "echo not framed");
    QDir().mkpath(folder);
    QFile out(QDir(folder).filePath(name));
    // The file holds the header, then any echo, then the reply. With twice set, a second copy of
    // the frame follows as trailing bytes.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(header + echo + frame + (twice ? frame : QByteArray())) < 0)
        FuzzFail(__FILE__, __LINE__, "cannot write a seed");
}

// Searches rows 1 to SignalCount for a matching SaveId; an unknown id ends the run with the id as
// its message.
int signalRow(const char* saveId) {
    for (int row = 1; row <= SignalCount; ++row)
        if (SignalTable[static_cast<std::size_t>(row)]->SaveId == QLatin1String(saveId))
            return row;
    FuzzFail(__FILE__, __LINE__, saveId);
}
} // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the corpus folder, is required; otherwise the program exits with code
    // 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    FuzzInitialize(&argc, &argv);
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    DeviceShellHooks() = DeviceHooks{};
    ReloadServiceAccessCode();
    InitializeDeviceDescription();
    // These are the same separators and US English format the targets set, so numbers written here
    // parse the same way when the targets read them.
    ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    // A fixed file date makes every run write identical seeds.
    SetFileDateSource([] { return QDate(2024, 3, 5); });
    // These are the same model and flash number the trend target sets.
    ModelNumber = ModelList[1]->InvNum.Maximum;
    FlashNumber = 136;
    InitializeSelectionState();
    RebuildDeviceTables(1);
    InitializeTrendState();

    {
        // The project: its defaults, without and with project information.
        FuzzAnswers answers(0, mrYes, mrNo);
        const QString plain = FuzzWriteFile(QStringLiteral("seed.KX-ZEN60S"), {});
        if (!WriteProjectFile(ParameterTable, plain))
            FuzzFail(__FILE__, __LINE__, "project not written");
        // The same file is written twice: the project target's bit 0 means apply, so 0xFF applies
        // the values and 0xFE only checks them.
        seed(corpus + QStringLiteral("/project"), QStringLiteral("defaults-applied"), '\xFF',
             readAll(plain));
        seed(corpus + QStringLiteral("/project"), QStringLiteral("defaults-checked"), '\xFE',
             readAll(plain));
        // The second write adds project information: a name, a user, and one information line
        // counted by FileInfoLineCount.
        ProjectName = QStringLiteral("Pump station 4");
        UserName = QStringLiteral("Service");
        ProjectInfo[0].LINE = QStringLiteral("Motor 2, 90 kW");
        FileInfoLineCount = 1;
        if (!WriteProjectFile(ParameterTable, plain))
            FuzzFail(__FILE__, __LINE__, "project not written");
        seed(corpus + QStringLiteral("/project"), QStringLiteral("with-information"), '\xFF',
             readAll(plain));
    }
    {
        TMonitorFileContent content;
        // Four meters with differing texts, nodes (0, 1, 17, -1) and meter types (0, 1, 2, 4).
        content.SignalText = {"Stator 1 Temperature", "NOT USED", "Unit Temperature", "x"};
        content.NodeText = {"No Network", "Node 001", "Node 017", "No Network"};
        content.Signal = {signalRow("Sta1Tmp"), 1, signalRow("AmbTmp"), signalRow("HotStaTmp")};
        content.NodeIndex = {0, 1, 17, -1};
        content.MeterType = {0, 1, 2, 4};
        FuzzAnswers answers(0, mrOk, mrOk);
        const QString name = FuzzWriteFile(QStringLiteral("seed.KX-ZEN60M"), {});
        if (!WriteMonitorFile(name, content))
            FuzzFail(__FILE__, __LINE__, "monitor file not written");
        seed(corpus + QStringLiteral("/monitor"), QStringLiteral("four-meters"), '\xFF',
             readAll(name));
    }
    {
        FuzzAnswers answers(0, mrOk, mrOk);
        TrendFileWriter writer;
        // The clock starts 1.75 s before midnight and records are 700 ms apart. Records 0 to 2
        // fall at 23:59:58.250, 58.950 and 59.650, and record 3 at 00:00:00.350 on the next day.
        QDateTime clock(QDate(2024, 3, 5), QTime(23, 59, 58, 250));
        writer.hooks.now = [&clock] { return clock; };
        // The six ids fill channels 1 to 6. Channel 4 is the only one given units of A; the rest
        // are °C.
        const NumberedArray<const char*, TrendChannelCount> ids{"HotStaTmp",  "Sta1Tmp", "Sta2Tmp",
                                                                "DifCurPhsA", "AmbTmp",  "Rly1Sta"};
        for (int n = 1; n <= TrendChannelCount; ++n) {
            writer.channels.Signal[n] = signalRow(ids[n]);
            writer.channels.SignalText[n] = SignalTable[writer.channels.Signal[n]]->Title;
            // In raw fixed units, channel n runs from IntToFixed4(-10(n-1)) to IntToFixed4(240) +
            // 2500(n-1); for channel 3 that is IntToFixed4(-20) to IntToFixed4(240) + 5000.
            writer.channels.Minimum[n] = IntToFixed4(-10 * (n - 1));
            writer.channels.Maximum[n] = IntToFixed4(240) + 2500 * (n - 1);
            writer.channels.Units[n] = n == 4 ? QStringLiteral("A") : QString::fromUtf8("°C");
        }
        const QString name = FuzzWriteFile(QStringLiteral("seed.KX-ZEN60O"), {});
        if (!writer.WriteTrendFileHeader(name))
            FuzzFail(__FILE__, __LINE__, "trend file not written");
        for (int r = 0; r < 12; ++r) {
            TrendValues values{};
            // Each value is IntToFixed4(20n + r). It is negated on records 2, 5, 8 and 11, and
            // record 7 adds IntToFixed4(150000); for example, channel 1 on record 2 is
            // IntToFixed4(-22).
            for (int n = 1; n <= TrendChannelCount; ++n)
                values[n] = IntToFixed4(20 * n + r) * (r % 3 == 2 ? -1 : 1) +
                            (r == 7 ? IntToFixed4(150000) : 0); // a widened line
            writer.WriteTrendRecord(values, r == 5);
            clock = clock.addMSecs(700); // past midnight
        }
        // The recording file is closed before it is read back for the seed.
        writer.CloseRecordingFile();
        seed(corpus + QStringLiteral("/trend"), QStringLiteral("twelve-records"), '\x01',
             readAll(name));
    }
    {
        // The index m becomes the low two bits of byte 0, which ReplyRequest maps in this same
        // order.
        const char* const media[] = {"rtu", "ascii", "tcp", "rtutcp"};
        const QString folder = corpus + QStringLiteral("/reply");
        for (int m = 0; m < 4; ++m) {
            for (int kind = 0; kind < 6; ++kind) {
                // Options vary with the kind: whole or in reads of 3 bytes,
                // CRC order, echo; counts of 2 or 3 registers.
                const char options = static_cast<char>(m | (kind % 2 ? 0x30 : 0) |
                                                       (kind == 2 ? 4 : 0) | (kind == 3 ? 8 : 0));
                // Byte 2 is 1 or 2, giving read counts of 2 or 3. The address is 1 + 16·kind and
                // the register is 0x07D1. For example, kind 3 on ASCII gives options 0x39: reads
                // of 3 bytes plus the echo.
                const char bytes[] = {options,
                                      static_cast<char>(kind),
                                      static_cast<char>(1 + kind % 2),
                                      static_cast<char>(1 + 16 * kind),
                                      '\x07',
                                      '\xD1'};
                const QByteArray header(bytes, sizeof bytes);
                const QString base = QLatin1String(media[m]) + QStringLiteral("-fc%1").arg(kind);
                // Kind 5 repeats its good reply. The exception replies use codes 2 to 7, one per
                // kind.
                replySeed(folder, base, header, 0, kind == 5);
                replySeed(folder, base + QStringLiteral("-exception"), header, 2 + kind, false);
            }
        }
    }
    return 0;
}
