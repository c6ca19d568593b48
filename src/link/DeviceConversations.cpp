/*
 * Holds the program's short exchanges with the device through ProgramLink. The firmware revision
 * item is read to identify the device or to probe an address. The service access code is written
 * to unlock the device, and the factory-reset command register and the six clock registers are
 * written after that. IdentifyDevice combines the revision read with the model lookup and fills
 * WinV's labels. UnlockDeviceAt raises LinkFlags[1] for the length of its write, so an unlock
 * asked for during that write returns at once. Reads pass wmoAutoIgnoreError, and write failures
 * are reported here through ShowMessage.
 */
#include "DeviceConversations.h"

#include "CtrlSel.h"
#include "DeviceItems.h"
#include "Messages.h"
#include "RegisterLink.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "WinV.h"
#include "WuvoShared.h"

#include <QLabel>
#include <QStringList>

namespace {

const QString NotZen60Text =
    QStringLiteral("The device connected is not a KX-ZEN60.\r\rThis software can only be used "
                   "in combination with a KX-ZEN60.");
const QString CommandFailedText =
    QStringLiteral("The factory reset command could not be sent to the KX-ZEN60.");

// DeviceAddress narrowed to a quint8; calls without an address parameter use it.
quint8 CurrentAddress() {
    return static_cast<quint8>(DeviceAddress);
}

// The firmware revision item at the address, its whole part in revision.
bool ReadRevisionItem(quint8 address, TWuvoModbus_Options options, const volatile bool* cancel,
                      int& revision) {
    // Starting at 0 means a failed read gives revision 0 alongside false.
    Fixed4 value = 0;
    const bool ok = ReadDeviceItem(address, SignalTable, ParameterTable, deiZen60Revision, value,
                                   options, cancel);
    revision = ok ? static_cast<int>(value / Fixed4One) : 0;
    return ok;
}

// Set while an unlock waits for its reply.
struct UnlockGuard {
    // LinkFlags[1] is raised for the guard's lifetime and lowered by the destructor on every
    // return. Copying is deleted so each raise pairs with exactly one lowering.
    UnlockGuard() { LinkFlags[1] = 1; }
    ~UnlockGuard() { LinkFlags[1] = 0; }
    UnlockGuard(const UnlockGuard&) = delete;
    UnlockGuard& operator=(const UnlockGuard&) = delete;
};

struct ClockPart {
    TSpecialRegisterIndex Register;
    const char* Name;
};
// The order is the write order of WriteClock and the index ClockFailureText receives.
constexpr ClockPart ClockParts[6] = {{sriYear, "year"},     {sriMonth, "month"},
                                     {sriDay, "day"},       {sriHour, "hour"},
                                     {sriMinute, "minute"}, {sriSecond, "second"}};

// "a", "a and b", "a, b and c".
QString JoinedNames(const QStringList& names) {
    // An empty list gives an empty string through value(0), and a single name comes back as it is.
    // Three names give "year, month and day".
    if (names.size() <= 1)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

// failed is the index of the refused part. The parts before it count as set; it and the later ones
// count as not set. Failing at 2 gives "Already set: year and month. Not set: day, hour, minute
// and second." Failing at 0 leaves done empty and uses the unchanged-clock text.
QString ClockFailureText(int failed) {
    QStringList done;
    QStringList notDone;
    for (int i = 0; i < 6; ++i)
        (i < failed ? done : notDone).append(QString::fromLatin1(ClockParts[i].Name));
    QString text = QStringLiteral("The KX-ZEN60 time and date could not be set: the %1 was not "
                                  "accepted.\r\r")
                       .arg(QString::fromLatin1(ClockParts[failed].Name));
    if (done.isEmpty())
        return text + QStringLiteral("The device clock was not changed.");
    return text + QStringLiteral("Already set: %1. Not set: %2.")
                      .arg(JoinedNames(done), JoinedNames(notDone));
}

} // namespace

// ---------------------------------------------------------------- identification

bool IdentifyDevice(int& FirmwareNumber, int& ModelNumber) {
    FirmwareNumber = ReadFirmwareNumber();
    // The hundreds give the series: 136 is series 1, and 100..299 pass. A failed read's -1 is
    // series 0, so it fails too, but it shows no warning because it is not above 0.
    const int series = FirmwareNumber / 100;
    if (series != 1 && series != 2) {
        if (FirmwareNumber > 0)
            ShowMessage(TMsgDlgType::mtWarning, NotZen60Text);
        FirmwareNumber = -1;
    }
    if (FirmwareNumber < 0) {
        ModelNumber = -1;
        return false;
    }
    // WinV may be null, in which case the labels are skipped. The window runs modally only with
    // OptionShowScanResults set.
    if (WinV)
        WinV->FVLABEL->setText(FormatFirmwareNumber(static_cast<quint16>(FirmwareNumber)));
    ModelNumber = GetDeviceModelNumber();
    // A negative model number clears the firmware number too, so both outputs are -1 together on
    // failure.
    if (ModelNumber < 0) {
        FirmwareNumber = -1;
        ModelNumber = -1;
        return false;
    }
    if (WinV) {
        WinV->DTLABEL->setText(GetModelName(ModelNumber));
        if (OptionShowScanResults)
            WinV->exec();
    }
    return true;
}

int ReadFirmwareNumber() {
    int revision = 0;
    if (!ReadRevisionItem(CurrentAddress(), wmoAutoIgnoreError, nullptr, revision))
        return -1;
    return revision;
}

int GetDeviceModelNumber() {
    // Scans entries 1 up to the lower of ModelCount and MaxModels and skips null entries. Gives
    // the Maximum of the first entry whose InvNum passes IsSameModel(0), or 0 when none matches.
    for (int i = 1; i <= ModelCount && i <= MaxModels; ++i) {
        const INVERTER_REC* entry = ModelList[static_cast<std::size_t>(i)].get();
        if (entry && entry->InvNum.IsSameModel(0))
            return entry->InvNum.Maximum;
    }
    return 0;
}

QString FormatFirmwareNumber(quint16 Number) {
    // Number / 100 as a fixed-point value is exact: no binary rounding.
    return FormatFixed4(0, 2, nfLocale, static_cast<Fixed4>(Number) * (Fixed4One / 100));
}

bool ReadRevision(quint8 Address, quint16& Revision) {
    int revision = 0;
    const bool ok = ReadRevisionItem(Address, wmoAutoIgnoreError, nullptr, revision);
    // Revision is written even on failure; it is then 0.
    Revision = static_cast<quint16>(revision);
    return ok;
}

int ProbeNode(quint8 Address, const volatile bool* Cancel) {
    // The model lookup needs no device access, so the revision read is the only request.
    // ProbedRevision and ProbedModelName change only when that read succeeds.
    const int model = GetDeviceModelNumber();
    if (model < 0)
        return -1;
    int revision = 0;
    if (!ReadRevisionItem(Address, wmoAutoIgnoreError, Cancel, revision))
        return -1;
    ProbedRevision = static_cast<quint16>(revision);
    ProbedModelName = GetModelName(model);
    return Address;
}

// ---------------------------------------------------------------- writes

bool UnlockDevice() {
    // UnlockDevice drops ErrorWasIgnored; its callers see only success or failure.
    bool ignored = false;
    return UnlockDeviceAt(CurrentAddress(), nullptr, ignored);
}

bool UnlockDeviceAt(quint8 Address, const volatile bool* Cancel, bool& ErrorWasIgnored) {
    ErrorWasIgnored = false;
    // A handler running in the unlock's own waits: the device is being
    // unlocked already.
    if (LinkFlags[1])
        return true;
    // The unlock register is the PRMADDR of the parameter row the level-3 password dependency maps
    // to. Without that row, or without the link, nothing is sent.
    const PRM_REC* row = TRowTable(ParameterTable).Row(DependencyRow(deiLevel3Password));
    if (!ProgramLink || !row)
        return false;
    // The guard is made just before the write, so the flag covers the write's waits and drops when
    // it returns.
    const UnlockGuard guard;
    return ProgramLink->WriteSingleRegister(Address, row->PRMADDR, ServiceAccessCode(),
                                            ErrorWasIgnored, wmoAllowIgnoreError, Cancel);
}

bool WriteCommandRegister(quint8 Value) {
    // The command is sent only after a successful unlock. A failure at either step leads to the
    // one CommandFailedText message.
    bool ok = UnlockDevice();
    if (ok)
        ok = ProgramLink->WriteSingleRegister(CurrentAddress(), SpecialRegisters[sriFactoryReset],
                                              Value, wmoAutoIgnoreError, nullptr);
    if (!ok)
        ShowMessage(TMsgDlgType::mtError, CommandFailedText);
    return ok;
}

bool WriteClock(quint16 Year, quint16 Month, quint16 Day, quint16 Hour, quint16 Minute,
                quint16 Second) {
    // The values are indexed like ClockParts, so values[i] goes to the special register of part i.
    const quint16 values[6] = {Year, Month, Day, Hour, Minute, Second};
    for (int i = 0; i < 6; ++i) {
        // A missing link counts as a failure of the current part, so the message still names a
        // part.
        const bool ok =
            ProgramLink && ProgramLink->WriteSingleRegister(
                               CurrentAddress(),
                               SpecialRegisters[static_cast<std::size_t>(ClockParts[i].Register)],
                               values[i], TWuvoModbus_Options(), nullptr);
        if (!ok) {
            ShowMessage(TMsgDlgType::mtError, ClockFailureText(i));
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- main window and stubs

void SetOnlineButton() {
    // Without the link the button is left as it is.
    if (ProgramLink)
        ProgramLink->hooks.setOnlineButton();
}

void SetOfflineButton() {
    if (ProgramLink)
        ProgramLink->hooks.setOfflineButton();
}

bool GetMotorRunning(bool& Running) {
    // Running is cleared before the valid answer is given.
    Running = false;
    return true;
}

bool CommitParameters(quint8 Address) {
    Q_UNUSED(Address);
    return true;
}
