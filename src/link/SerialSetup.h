#pragma once
// TSerialSetup ("Communication Setup"): the window in which the user chooses
// how the program reaches the device, and the owner of the program's one
// Modbus link. It opens and closes the link, answers the link's error event
// with the "Error Detected" window, and offers the register operations
// through which every other part of the program talks to the device.
//
// Register operations give True only when every register was read or
// written. A block whose error the user ignored (with wmoAllowIgnoreError)
// is done again register by register without further error windows; the
// registers that still fail are listed in FailedIndexes (positions in
// Values) and the result is False with ErrorWasIgnored set, so a caller
// skips those registers and goes on. A failed read leaves the caller's value
// in place: a register that could not be read is never handed out as 0.
// False without ErrorWasIgnored means the operation was aborted (the user's
// Abort, the cancel flag, a close of the link).

#include "WuvoModbus.h"

#include <QDialog>
#include <array>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// [0] the link was opened by open_communications and not closed since;
// [1] the re-entrancy guard of the device unlock; [2] OnlineFlag when the
// window was last shown.
extern std::array<quint8, 3> LinkFlags;

// The waits the window adds to the link's own; tests shorten them.
struct TSerialSetupTiming {
    quint16 ReopenPause = 250; // ms slept (no events) between closing and reopening
    quint8 MaxAttempts = 5;    // attempts of each request before the error window
};

// What the window asks of the main window; main() fills it.
struct TSerialSetupHooks {
    std::function<void()> setOnlineButton = [] {};
    std::function<void()> setOfflineButton = [] {};
    std::function<void(const QString& topic)> showHelp = [](const QString&) {};
};

class TSerialSetup : public QDialog {
    Q_OBJECT
public:
    explicit TSerialSetup(QWidget* parent = nullptr);
    // Closes the link.
    ~TSerialSetup() override;

    // ---------------------------------------------------------------- link

    // Builds the link settings from the window and opens the link; a failure
    // leaves the program offline after a warning.
    void open_communications();
    // Clears NetworkScanned, closes the link, goes offline.
    void Close_Communications();
    bool IsConnected() const;
    // The "Ethernet" page is the active one.
    bool IsModbusTcp() const;
    // Online, and the active page's connection type is a network.
    bool IsMultiDrop() const;
    // The interface ("RS232", "RS422", "RS485", "Ethernet") and the
    // connection type ("Network" or empty) of an identifier.
    static void GetInterfaceDescription(int InterfaceIdentifier, QString& InterfaceText,
                                        QString& ConnectionTypeText);
    // The same for the checked connection type of the active page.
    void GetInterfaceDescription(QString& InterfaceText, QString& ConnectionTypeText) const;
    // The tag of the first existing, tagged and checked button; 0 when none.
    static int GetInterfaceIdentifier(std::initializer_list<const QRadioButton*> Controls);
    // Reads every connection setting into the window and DeviceAddress.
    bool Load_Baud();
    // Writes every connection setting from the window ("ADDRESS" from
    // DeviceAddress).
    bool Save_Baud();
    // The link itself (its settings, tests).
    TWuvoModbus& Link() { return m_wumModbus; }

    // ---------------------------------------------------------------- registers

    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                             bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                             const volatile bool* Cancel);
    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                             TWuvoModbus_Options Options = {},
                             const volatile bool* Cancel = nullptr);
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                              const volatile bool* Cancel, QList<int>* FailedIndexes = nullptr);
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              TWuvoModbus_Options Options = {},
                              const volatile bool* Cancel = nullptr);
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values, bool& ErrorWasIgnored,
                                TWuvoModbus_Options Options, const volatile bool* Cancel,
                                QList<int>* FailedIndexes = nullptr);
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values, TWuvoModbus_Options Options = {},
                                const volatile bool* Cancel = nullptr);
    // One register, sent with function code 16 and a count of 1.
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                             const volatile bool* Cancel);
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             TWuvoModbus_Options Options = {},
                             const volatile bool* Cancel = nullptr);

    // The link's error event: "Error Detected", or Ignore without a window
    // when the error may be ignored and the option "Ignore parameter
    // communication errors" is on.
    void ModbusError(TWuvoModbus_CheckResponseError Error, const QString& Description,
                     bool AllowIgnore, TWuvoModbus_ErrorEventAction& Action);

    // ---------------------------------------------------------------- handlers

    void OkBtnClick();
    void CancelClick();
    void TestComClick();
    void bibCnclTestClick() { m_blnCancelTest = true; }
    void HelpClick();

    static TSerialSetupTiming Timing;
    TSerialSetupHooks hooks;

    // ---------------------------------------------------------------- controls

    QTabWidget* CommunicationPage = nullptr;
    // Serial page.
    QRadioButton* Rs232L = nullptr;
    QRadioButton* Rs485L = nullptr;
    QRadioButton* Rs422L = nullptr;
    // Editable: "Com1".."Com16", the machine's ports, or a typed device path.
    QComboBox* ComPort = nullptr;
    QComboBox* BaudR = nullptr;
    QComboBox* StopBits = nullptr;
    QComboBox* Parity = nullptr;     // hidden, plays no part
    QComboBox* DataFormat = nullptr; // hidden, plays no part
    QLineEdit* Transmit_Delay = nullptr;
    QLineEdit* Response = nullptr;
    QCheckBox* EchoB = nullptr;
    QCheckBox* Usb = nullptr;
    // Ethernet page.
    QRadioButton* optModbTcp = nullptr;
    QRadioButton* optModbTcp_Mult = nullptr;
    QComboBox* cboModbTcp_Medm = nullptr;
    QLineEdit* IpAddr = nullptr;
    QLineEdit* FixedPort502 = nullptr;
    QLineEdit* Transmit_Delay_Ip = nullptr;
    QLineEdit* Response_Delay_Ip = nullptr;
    // Both pages.
    QLineEdit* Address = nullptr;
    // Test panel.
    QProgressBar* PBar1 = nullptr;
    QLabel* Perc = nullptr;
    QPushButton* TestCom = nullptr;
    QPushButton* bibCnclTest = nullptr;
    // Bottom panel.
    QPushButton* OkBtn = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* createSerialPage();
    QWidget* createEthernetPage();
    QWidget* createTestPanel();
    void connectExitHandlers();
    void setTestRunning(bool running);
    // "Com1".."Com16" selects PORT; any other text is a device path.
    void selectPort(int portIndex, const QString& portName);
    int currentPortIndex() const;
    QString currentPortName() const;
    // Close, pause, open: true when the link opened.
    bool reopen();
    // One read of the device's firmware revision.
    bool readRevision(quint8 address);

    TWuvoModbus m_wumModbus;
    bool m_blnCancelTest = false;
    bool m_blnTesting = false;
    bool m_blnCounted = false; // holds BusyCounter while shown
    int m_intLoadedPort = 0;   // "PORT" as loaded, kept while a path is chosen
};

// The window once created (created at start, lives to the end).
extern TSerialSetup* SerialSetup;
