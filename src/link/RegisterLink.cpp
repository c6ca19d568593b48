/*
 * Implements the program's Modbus link. It turns the communication setup's stored values into link
 * settings, opens and closes the link, and keeps LinkFlags[0], OnlineFlag and the main window's
 * online switch in step with the result. It also wraps each register read and write of the owned
 * TWuvoModbus object. Block reads and writes go through BlockWithFallback: after the user ignores
 * a block error, it repeats the block register by register with every further error ignored, and
 * collects the positions that still failed. Every link error the TWuvoModbus object raises comes
 * back through ModbusError, which the constructor wires as its error event.
 */
#include "RegisterLink.h"

#include "LinkState.h"
#include "Messages.h"
#include "ProgramOptions.h"

#include <functional>

// All three flags start at 0: not opened, no unlock under way, offline at the last showing of the
// setup.
std::array<quint8, 3> LinkFlags{0, 0, 0};
// Null until the program's wiring creates the link; ProgramLinkIsMultiDrop tests for null before
// using it.
RegisterLink* ProgramLink = nullptr;
// Shared by every link; SettingsFor copies MaxAttempts at each open, so a changed count takes
// effect at the next open.
RegisterLinkTiming RegisterLink::Timing;

namespace {

// "QXB Board", the fifth baud item.
constexpr int QxbBoardItem = 4;
// This item is given its rate directly instead of the text of its BaudRateItems entry.
constexpr quint32 QxbBoardBaud = 115200;

// The options of the register-by-register repetition after an ignored
// block error: every further error is ignored without a question.
TWuvoModbus_Options SingleOptions(TWuvoModbus_Options options) {
    // With Ignore no longer offered and every error ignored automatically, the
    // register-by-register repetition asks the user nothing more.
    options.setFlag(wmoAllowIgnoreError, false);
    options.setFlag(wmoAutoIgnoreError, true);
    return options;
}

// A fresh settings object for each request, holding only the options and the cancel flag; the
// caller reads ErrorWasIgnored back from it after the call.
TWuvoModbus_RequestSettings Request(TWuvoModbus_Options options, const volatile bool* cancel) {
    TWuvoModbus_RequestSettings request;
    request.Options = options;
    request.Cancel = cancel;
    return request;
}

// Every position from first on.
void AppendFrom(QList<int>& failed, int first, qsizetype count) {
    // Appends nothing when first is count or more; first 2 and count 5 append 2, 3 and 4.
    for (int i = first; i < count; ++i)
        failed.append(i);
}

// One block operation with its repetition register by register after an
// ignored error (Options allowing it). block sends the whole block; single
// sends register i with the request settings given. Gives the positions not
// done to failedOut (when given); True only when every register was done.
bool BlockWithFallback(qsizetype count, TWuvoModbus_Options options, const volatile bool* cancel,
                       bool& errorWasIgnored, QList<int>* failedOut,
                       const std::function<bool(TWuvoModbus_RequestSettings&)>& block,
                       const std::function<bool(int, TWuvoModbus_RequestSettings&)>& single) {
    QList<int> scratch;
    // Without failedOut the positions go to a local list, because the final isEmpty test still
    // needs them.
    QList<int>& failed = failedOut ? *failedOut : scratch;
    // Cleared so the caller's list holds only the positions of this call.
    failed.clear();
    errorWasIgnored = false;
    TWuvoModbus_RequestSettings request = Request(options, cancel);
    const bool done = block(request);
    // Copied whatever the block's result, so the caller sees it even when the method returns at
    // once.
    errorWasIgnored = request.ErrorWasIgnored;
    if (done)
        return true;
    // No repetition when the block failed without an ignored error (abort, cancel, closed link) or
    // Ignore was not allowed: every position fails, e.g. count 4 gives 0, 1, 2, 3 and False.
    if (!errorWasIgnored || !options.testFlag(wmoAllowIgnoreError)) {
        AppendFrom(failed, 0, count);
        return false;
    }
    const TWuvoModbus_Options singleOptions = SingleOptions(options);
    for (int i = 0; i < count; ++i) {
        // Each register gets its own request with the single options, so its ignored flag is its
        // own.
        TWuvoModbus_RequestSettings one = Request(singleOptions, cancel);
        if (single(i, one))
            continue;
        // A failure that was not ignored ends the repetition, and this and every later position
        // fail: count 5 with register 2 aborted gives 2, 3, 4.
        if (!one.ErrorWasIgnored) { // cancelled, closed, or refused
            AppendFrom(failed, i, count);
            break;
        }
        // An ignored single failure is only recorded; the loop goes on with the next register.
        failed.append(i);
    }
    // True only when every single request succeeded; the failed block itself does not count
    // against the result.
    return failed.isEmpty();
}

// The list item of a stored index, the first item when out of range.
QString ItemText(const QStringList& items, int index) {
    // An index below 0 or past the end falls back to item 0; an empty list gives an empty string.
    return items.value(index, items.value(0));
}

} // namespace

RegisterLink::RegisterLink() {
    // The lambda captures this; copying and assigning are deleted, so the pointer always refers to
    // the link that owns m_wumModbus.
    m_wumModbus.m_evtError = [this](TWuvoModbus_CheckResponseError error,
                                    const QString& description, bool allowIgnore,
                                    TWuvoModbus_ErrorEventAction& action) {
        ModbusError(error, description, allowIgnore, action);
    };
}

RegisterLink::~RegisterLink() {
    m_wumModbus.Close();
}

// ---------------------------------------------------------------- open and close

TWuvoModbus_Settings RegisterLink::SettingsFor(const TCommSettings& values) {
    TWuvoModbus_Settings settings;
    // Starts from the cleared settings, so each field not set below keeps its cleared value.
    settings.Clear();
    // Only the active page's values are taken; those of the other page are left out of the
    // settings.
    if (values.IsEthernet()) {
        settings.SetCommandDelayText(values.TcpRequestDelay);
        settings.TcpHost = values.TcpHost;
        settings.SetTcpPortText(values.TcpPort);
        settings.SetResponseTimeoutText(values.TcpResponseTimeout);
        // Protocol item 0 selects Modbus TCP; every other index selects plain TCP/IP.
        settings.Medium = values.TcpMedium == 0 ? wmmModbusTcp : wmmTcpIp;
    } else {
        settings.SetCommandDelayText(values.TransmissionDelay);
        settings.Medium = wmmModbusRtu;
        if (values.BaudRate == QxbBoardItem)
            settings.SerialBaud = QxbBoardBaud;
        else
            settings.SetSerialBaudText(ItemText(CommSetting::BaudRateItems, values.BaudRate));
        settings.SerialEcho = values.EchoBack;
        // Parity is always none here; CurrentSettings stores no parity to take it from.
        settings.SerialParity = mspNone;
        // The stored Port is 0-based (Com1 is 0), the link's port number 1-based.
        settings.SerialPort = static_cast<quint8>(values.Port + 1);
        settings.SerialPortName = values.PortName;
        settings.SetSerialStopBitsText(ItemText(CommSetting::StopBitsItems, values.StopBits));
        settings.SetResponseTimeoutText(values.ResponseDelay);
        // RTS control on selects the RS485 interface, off RS232.
        settings.SerialInterface = values.Rts ? msiRs485 : msiRs232;
    }
    // The wait after a transient error is twice the response timeout set above, e.g. 500 for a
    // timeout of 250.
    settings.Delay.TransientError = static_cast<quint16>(2 * settings.Timeout.Response);
    settings.MaxAttempts = Timing.MaxAttempts;
    return settings;
}

bool RegisterLink::Open(const TWuvoModbus_Settings& settings) {
    // Settings given directly always open a single-device link.
    return open(settings, false);
}

bool RegisterLink::Open(const TCommSettings& values) {
    return open(SettingsFor(values), values.IsMultiDrop());
}

bool RegisterLink::open(const TWuvoModbus_Settings& settings, bool multiDrop) {
    LinkFlags[0] = 0;
    // The online state follows the open's result alone.
    LinkFlags[0] = m_wumModbus.Open(settings) ? 1 : 0;
    // Multi-drop is remembered only for a link that actually opened, so a failed open never leaves
    // it set.
    m_multiDrop = LinkFlags[0] && multiDrop;
    if (LinkFlags[0]) {
        OnlineFlag = 1;
        hooks.setOnlineButton();
        return true;
    }
    OnlineFlag = 0;
    hooks.setOfflineButton();
    // The warning names the IP address and port for a TCP medium, the communication port
    // otherwise.
    ShowMessage(TMsgDlgType::mtWarning,
                IsTcpMedium(settings.Medium)
                    ? QStringLiteral("Unable to open communication with the selected IP "
                                     "address on the selected port.")
                    : QStringLiteral("Unable to open the selected communication port."));
    return false;
}

bool RegisterLink::OpenFromStoredSettings() {
    const TCommSettings values = LoadCommSettings();
    // DeviceAddress is taken before the open, so it holds the stored address even when the open
    // fails.
    DeviceAddress = static_cast<quint16>(values.Address);
    return Open(values);
}

void RegisterLink::Close() {
    // NetworkScanned is cleared on every close, so a network must be scanned again after the next
    // open.
    NetworkScanned = 0;
    m_wumModbus.Close();
    m_multiDrop = false;
    LinkFlags[0] = 0;
    OnlineFlag = 0;
    hooks.setOfflineButton();
}

bool RegisterLink::IsMultiDrop() const {
    // Both conditions are needed: m_multiDrop alone does not follow OnlineFlag being cleared
    // elsewhere.
    return OnlineFlag != 0 && m_multiDrop;
}

bool ProgramLinkIsMultiDrop() {
    // No link means no network.
    return ProgramLink && ProgramLink->IsMultiDrop();
}

// ---------------------------------------------------------------- registers

bool RegisterLink::ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                                       bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                                       const volatile bool* Cancel) {
    TWuvoModbus_RequestSettings request = Request(Options, Cancel);
    // A local value, so a failed read never overwrites the caller's Value.
    quint16 value = 0;
    const bool ok = m_wumModbus.ReadHoldingRegister(DeviceAddress, FirstRegister, value, &request);
    ErrorWasIgnored = request.ErrorWasIgnored;
    if (ok)
        Value = value;
    return ok;
}

bool RegisterLink::ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                                       TWuvoModbus_Options Options, const volatile bool* Cancel) {
    bool ignored = false;
    // The short form drops the ignored flag; the result alone tells success.
    return ReadHoldingRegister(DeviceAddress, FirstRegister, Value, ignored, Options, Cancel);
}

bool RegisterLink::ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                        QList<quint16>& Values, bool& ErrorWasIgnored,
                                        TWuvoModbus_Options Options, const volatile bool* Cancel,
                                        QList<int>* FailedIndexes) {
    // Registers that answer are taken; the others keep the caller's value.
    return BlockWithFallback(
        Values.size(), Options, Cancel, ErrorWasIgnored, FailedIndexes,
        [&](TWuvoModbus_RequestSettings& request) {
            // Values gives both the count of registers and the place their values go.
            return m_wumModbus.ReadHoldingRegisters(DeviceAddress, FirstRegister, Values, &request);
        },
        [&](int i, TWuvoModbus_RequestSettings& request) {
            quint16 value = 0;
            if (!m_wumModbus.ReadHoldingRegister(
                    DeviceAddress, static_cast<quint16>(FirstRegister + i), value, &request))
                return false;
            // Assigned only after a successful read, so a register that failed keeps the caller's
            // value.
            Values[i] = value;
            return true;
        });
}

bool RegisterLink::ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                        QList<quint16>& Values, TWuvoModbus_Options Options,
                                        const volatile bool* Cancel) {
    bool ignored = false;
    return ReadHoldingRegisters(DeviceAddress, FirstRegister, Values, ignored, Options, Cancel);
}

bool RegisterLink::WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                          const QList<quint16>& Values, bool& ErrorWasIgnored,
                                          TWuvoModbus_Options Options, const volatile bool* Cancel,
                                          QList<int>* FailedIndexes) {
    // A register that cannot be written is reported, never passed off as
    // written.
    return BlockWithFallback(
        Values.size(), Options, Cancel, ErrorWasIgnored, FailedIndexes,
        [&](TWuvoModbus_RequestSettings& request) {
            return m_wumModbus.WriteMultipleRegisters(DeviceAddress, FirstRegister, Values,
                                                      &request);
        },
        [&](int i, TWuvoModbus_RequestSettings& request) {
            // Each register is written alone at FirstRegister plus its position, with its own
            // value.
            return m_wumModbus.WriteMultipleRegisters(
                DeviceAddress, static_cast<quint16>(FirstRegister + i), Values[i], &request);
        });
}

bool RegisterLink::WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                          const QList<quint16>& Values, TWuvoModbus_Options Options,
                                          const volatile bool* Cancel) {
    bool ignored = false;
    return WriteMultipleRegisters(DeviceAddress, FirstRegister, Values, ignored, Options, Cancel);
}

bool RegisterLink::WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                                       bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                                       const volatile bool* Cancel) {
    TWuvoModbus_RequestSettings request = Request(Options, Cancel);
    // No repetition: one request, with its ignored flag copied back.
    const bool ok =
        m_wumModbus.WriteMultipleRegisters(DeviceAddress, RegisterAddress, Value, &request);
    ErrorWasIgnored = request.ErrorWasIgnored;
    return ok;
}

bool RegisterLink::WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                                       TWuvoModbus_Options Options, const volatile bool* Cancel) {
    bool ignored = false;
    return WriteSingleRegister(DeviceAddress, RegisterAddress, Value, ignored, Options, Cancel);
}

// ---------------------------------------------------------------- errors

void RegisterLink::ModbusError(TWuvoModbus_CheckResponseError Error, const QString& Description,
                               bool AllowIgnore, TWuvoModbus_ErrorEventAction& Action) {
    // Errors other than the four below keep the link's own description.
    QString message = Description;
    switch (Error) {
    case wmeRtu_SlaveAddress_Fatal:
        message = QStringLiteral("Incorrect KX-ZEN60 address in response.");
        break;
    case wmeSlaveDeviceFailure_Fatal:
        message = QStringLiteral("KX-ZEN60 failure.");
        break;
    case wmeGatewayTargetDeviceFailedToRespond_Transient:
        message = QStringLiteral("KX-ZEN60 failed to respond.");
        break;
    case wmeSlaveDeviceBusy_Transient:
        message = QStringLiteral("KX-ZEN60 busy.");
        break;
    default:
        break;
    }
    // The option answers only errors that may be ignored; any other error, or any error with the
    // option off, goes to the hook, and without a hook the request is aborted.
    if (AllowIgnore && OptionIgnoreCommErrors)
        Action = meaIgnore;
    else
        Action = hooks.answerError ? hooks.answerError(message, AllowIgnore) : meaAbort;
}
