// The link side of the communication setup: opening and closing, the
// register operations every other part of the program uses, and the answer
// to the link's errors.

#include "SerialSetup.h"

#include "DeviceState.h"
#include "ErrForm.h"
#include "Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <functional>

namespace {

// "QXB Board", the fifth baud item.
constexpr int QxbBoardItem = 4;
constexpr quint32 QxbBoardBaud = 115200;

// The options of the register-by-register repetition after an ignored
// block error: every further error is ignored without a window.
TWuvoModbus_Options SingleOptions(TWuvoModbus_Options options) {
    options.setFlag(wmoAllowIgnoreError, false);
    options.setFlag(wmoAutoIgnoreError, true);
    return options;
}

TWuvoModbus_RequestSettings Request(TWuvoModbus_Options options, const volatile bool* cancel) {
    TWuvoModbus_RequestSettings request;
    request.Options = options;
    request.Cancel = cancel;
    return request;
}

// Every position from first on.
void AppendFrom(QList<int>& failed, int first, qsizetype count) {
    for (int i = first; i < count; ++i)
        failed.append(i);
}

// One block operation with its repetition register by register after an
// ignored error (Options allowing it). block sends the whole block; single
// sends register i with the request settings given. Fills failed with the
// positions not done; True only when every register was done.
bool BlockWithFallback(qsizetype count, TWuvoModbus_Options options, const volatile bool* cancel,
                       bool& errorWasIgnored, QList<int>& failed,
                       const std::function<bool(TWuvoModbus_RequestSettings&)>& block,
                       const std::function<bool(int, TWuvoModbus_RequestSettings&)>& single) {
    failed.clear();
    TWuvoModbus_RequestSettings request = Request(options, cancel);
    const bool done = block(request);
    errorWasIgnored = request.ErrorWasIgnored;
    if (done)
        return true;
    if (!errorWasIgnored || !options.testFlag(wmoAllowIgnoreError)) {
        AppendFrom(failed, 0, count);
        return false;
    }
    const TWuvoModbus_Options singleOptions = SingleOptions(options);
    for (int i = 0; i < count; ++i) {
        TWuvoModbus_RequestSettings one = Request(singleOptions, cancel);
        if (single(i, one))
            continue;
        if (!one.ErrorWasIgnored) { // cancelled, closed, or refused
            AppendFrom(failed, i, count);
            break;
        }
        failed.append(i);
    }
    return failed.isEmpty();
}

} // namespace

// ---------------------------------------------------------------- open and close

void TSerialSetup::open_communications() {
    LinkFlags[0] = 0;
    TWuvoModbus_Settings settings;
    settings.Clear();
    if (IsModbusTcp()) {
        settings.SetCommandDelayText(Transmit_Delay_Ip->text());
        settings.TcpHost = IpAddr->text();
        settings.SetTcpPortText(FixedPort502->text());
        settings.SetResponseTimeoutText(Response_Delay_Ip->text());
        settings.Medium = cboModbTcp_Medm->currentIndex() == 0 ? wmmModbusTcp : wmmTcpIp;
    } else {
        settings.SetCommandDelayText(Transmit_Delay->text());
        settings.Medium = wmmModbusRtu;
        if (BaudR->currentIndex() == QxbBoardItem)
            settings.SerialBaud = QxbBoardBaud;
        else
            settings.SetSerialBaudText(BaudR->currentText());
        settings.SerialEcho = EchoB->isChecked();
        settings.SerialParity = mspNone;
        settings.SerialPort = static_cast<quint8>(currentPortIndex() + 1);
        settings.SerialPortName = currentPortName();
        settings.SetSerialStopBitsText(StopBits->currentText());
        settings.SetResponseTimeoutText(Response->text());
        settings.SerialInterface = Usb->isChecked() ? msiRs485 : msiRs232;
    }
    settings.Delay.TransientError = static_cast<quint16>(2 * settings.Timeout.Response);
    settings.MaxAttempts = Timing.MaxAttempts;

    LinkFlags[0] = m_wumModbus.Open(settings) ? 1 : 0;
    if (LinkFlags[0]) {
        OnlineFlag = 1;
        hooks.setOnlineButton();
        return;
    }
    OnlineFlag = 0;
    hooks.setOfflineButton();
    ShowMessage(TMsgDlgType::mtWarning,
                IsModbusTcp() ? QStringLiteral("Unable to open communication with the selected IP "
                                               "address on the selected port.")
                              : QStringLiteral("Unable to open the selected communication port."));
}

void TSerialSetup::Close_Communications() {
    NetworkScanned = 0;
    m_wumModbus.Close();
    LinkFlags[0] = 0;
    OnlineFlag = 0;
    hooks.setOfflineButton();
}

bool TSerialSetup::IsConnected() const {
    return m_wumModbus.IsConnected();
}

bool TSerialSetup::reopen() {
    Close_Communications();
    // The port or peer needs a moment before the same line is opened again;
    // no events run meanwhile.
    QThread::msleep(Timing.ReopenPause);
    open_communications();
    return LinkFlags[0] != 0;
}

bool TSerialSetup::readRevision(quint8 address) {
    const int row = DependencyMap[deiZen60Revision];
    if (row <= 0 || row > ParameterCount || !ParameterTable[static_cast<std::size_t>(row)])
        return false;
    quint16 revision = 0;
    return ReadHoldingRegister(address, ParameterTable[static_cast<std::size_t>(row)]->PRMADDR,
                               revision, TWuvoModbus_Options(), &m_blnCancelTest);
}

// ---------------------------------------------------------------- registers

bool TSerialSetup::ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                                       bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                                       const volatile bool* Cancel) {
    TWuvoModbus_RequestSettings request = Request(Options, Cancel);
    quint16 value = 0;
    const bool ok = m_wumModbus.ReadHoldingRegister(DeviceAddress, FirstRegister, value, &request);
    ErrorWasIgnored = request.ErrorWasIgnored;
    if (ok)
        Value = value;
    return ok;
}

bool TSerialSetup::ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                                       TWuvoModbus_Options Options, const volatile bool* Cancel) {
    bool ignored = false;
    return ReadHoldingRegister(DeviceAddress, FirstRegister, Value, ignored, Options, Cancel);
}

bool TSerialSetup::ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                        QList<quint16>& Values, bool& ErrorWasIgnored,
                                        TWuvoModbus_Options Options, const volatile bool* Cancel,
                                        QList<int>* FailedIndexes) {
    QList<int> failed;
    ErrorWasIgnored = false;
    // Registers that answer are taken; the others keep the caller's value.
    const bool ok = BlockWithFallback(
        Values.size(), Options, Cancel, ErrorWasIgnored, failed,
        [&](TWuvoModbus_RequestSettings& request) {
            return m_wumModbus.ReadHoldingRegisters(DeviceAddress, FirstRegister, Values, &request);
        },
        [&](int i, TWuvoModbus_RequestSettings& request) {
            quint16 value = 0;
            if (!m_wumModbus.ReadHoldingRegister(
                    DeviceAddress, static_cast<quint16>(FirstRegister + i), value, &request))
                return false;
            Values[i] = value;
            return true;
        });
    if (FailedIndexes)
        *FailedIndexes = failed;
    return ok;
}

bool TSerialSetup::ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                        QList<quint16>& Values, TWuvoModbus_Options Options,
                                        const volatile bool* Cancel) {
    bool ignored = false;
    return ReadHoldingRegisters(DeviceAddress, FirstRegister, Values, ignored, Options, Cancel);
}

bool TSerialSetup::WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                          const QList<quint16>& Values, bool& ErrorWasIgnored,
                                          TWuvoModbus_Options Options, const volatile bool* Cancel,
                                          QList<int>* FailedIndexes) {
    QList<int> failed;
    ErrorWasIgnored = false;
    // A register that cannot be written is reported, never passed off as
    // written.
    const bool ok = BlockWithFallback(
        Values.size(), Options, Cancel, ErrorWasIgnored, failed,
        [&](TWuvoModbus_RequestSettings& request) {
            return m_wumModbus.WriteMultipleRegisters(DeviceAddress, FirstRegister, Values,
                                                      &request);
        },
        [&](int i, TWuvoModbus_RequestSettings& request) {
            return m_wumModbus.WriteMultipleRegisters(
                DeviceAddress, static_cast<quint16>(FirstRegister + i), Values[i], &request);
        });
    if (FailedIndexes)
        *FailedIndexes = failed;
    return ok;
}

bool TSerialSetup::WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                          const QList<quint16>& Values, TWuvoModbus_Options Options,
                                          const volatile bool* Cancel) {
    bool ignored = false;
    return WriteMultipleRegisters(DeviceAddress, FirstRegister, Values, ignored, Options, Cancel);
}

bool TSerialSetup::WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                                       bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                                       const volatile bool* Cancel) {
    TWuvoModbus_RequestSettings request = Request(Options, Cancel);
    const bool ok =
        m_wumModbus.WriteMultipleRegisters(DeviceAddress, RegisterAddress, Value, &request);
    ErrorWasIgnored = request.ErrorWasIgnored;
    return ok;
}

bool TSerialSetup::WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                                       TWuvoModbus_Options Options, const volatile bool* Cancel) {
    bool ignored = false;
    return WriteSingleRegister(DeviceAddress, RegisterAddress, Value, ignored, Options, Cancel);
}

// ---------------------------------------------------------------- errors

void TSerialSetup::ModbusError(TWuvoModbus_CheckResponseError Error, const QString& Description,
                               bool AllowIgnore, TWuvoModbus_ErrorEventAction& Action) {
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
    ErrorRetryChosen = 0;
    ErrorIgnoreChosen = 0;
    if (AllowIgnore && OptionIgnoreCommErrors) {
        ErrorIgnoreChosen = 1;
    } else {
        if (!ErrForm)
            ErrForm = new TErrForm; // the main block creates it first
        ErrForm->ErrMes2->setText(message);
        ErrForm->Ignore->setEnabled(AllowIgnore);
        ErrForm->exec();
    }
    Action = ErrorIgnoreChosen ? meaIgnore : ErrorRetryChosen ? meaRetry : meaAbort;
}
