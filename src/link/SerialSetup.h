#pragma once
// TSerialSetup ("Communication Setup"): the window in which the user chooses
// how the program reaches the device, keeps those choices in the settings
// and tests them. The link itself is the register link (RegisterLink.h) the
// window is given: the window opens and closes it, and its register
// operations pass straight through to it so existing callers keep working.

#include "LinkState.h"
#include "RegisterLink.h"

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The wait the window adds to the link's own; tests shorten it.
struct TSerialSetupTiming {
    quint16 ReopenPause = 250; // ms slept (no events) between closing and reopening
};

// What the window asks of the main window; the program's wiring fills it.
struct TSerialSetupHooks {
    std::function<void(const QString& topic)> showHelp = [](const QString&) {};
};

class TSerialSetup : public QDialog {
    Q_OBJECT
public:
    explicit TSerialSetup(RegisterLink& link, QWidget* parent = nullptr);

    // ---------------------------------------------------------------- link

    // Opens the link with the window's settings; a failure leaves the
    // program offline after a warning.
    void open_communications();
    // Clears NetworkScanned, closes the link, goes offline.
    void Close_Communications() { m_link.Close(); }
    bool IsConnected() const { return m_link.IsConnected(); }
    // The "Ethernet" page is the active one.
    bool IsModbusTcp() const;
    // Online, and the active page's connection type is a network. What the
    // window shows; the link's own answer is Registers().IsMultiDrop().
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
    // The stored values as the window shows them now.
    TCommSettings CurrentSettings() const;
    // The register link the window opens and closes.
    RegisterLink& Registers() { return m_link; }
    // The Modbus link itself (its settings, tests).
    TWuvoModbus& Link() { return m_link.Modbus(); }

    // ---------------------------------------------------------------- registers

    // The register link's operations (RegisterLink.h), one line each.
    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                             bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                             const volatile bool* Cancel) {
        return m_link.ReadHoldingRegister(DeviceAddress, FirstRegister, Value, ErrorWasIgnored,
                                          Options, Cancel);
    }
    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                             TWuvoModbus_Options Options = {},
                             const volatile bool* Cancel = nullptr) {
        return m_link.ReadHoldingRegister(DeviceAddress, FirstRegister, Value, Options, Cancel);
    }
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                              const volatile bool* Cancel, QList<int>* FailedIndexes = nullptr) {
        return m_link.ReadHoldingRegisters(DeviceAddress, FirstRegister, Values, ErrorWasIgnored,
                                           Options, Cancel, FailedIndexes);
    }
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              TWuvoModbus_Options Options = {},
                              const volatile bool* Cancel = nullptr) {
        return m_link.ReadHoldingRegisters(DeviceAddress, FirstRegister, Values, Options, Cancel);
    }
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values, bool& ErrorWasIgnored,
                                TWuvoModbus_Options Options, const volatile bool* Cancel,
                                QList<int>* FailedIndexes = nullptr) {
        return m_link.WriteMultipleRegisters(DeviceAddress, FirstRegister, Values, ErrorWasIgnored,
                                             Options, Cancel, FailedIndexes);
    }
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values, TWuvoModbus_Options Options = {},
                                const volatile bool* Cancel = nullptr) {
        return m_link.WriteMultipleRegisters(DeviceAddress, FirstRegister, Values, Options, Cancel);
    }
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                             const volatile bool* Cancel) {
        return m_link.WriteSingleRegister(DeviceAddress, RegisterAddress, Value, ErrorWasIgnored,
                                          Options, Cancel);
    }
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             TWuvoModbus_Options Options = {},
                             const volatile bool* Cancel = nullptr) {
        return m_link.WriteSingleRegister(DeviceAddress, RegisterAddress, Value, Options, Cancel);
    }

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
    // The machine's serial ports at the top of the port list, as they are now.
    void listMachinePorts();
    // "Com1".."Com16" selects PORT; any other text is a device path.
    void selectPort(int portIndex, const QString& portName);
    int currentPortIndex() const;
    QString currentPortName() const;
    // Close, pause, open: true when the link opened.
    bool reopen();
    // One read of the device's firmware revision.
    bool readRevision(quint8 address);

    RegisterLink& m_link;
    bool m_blnCancelTest = false;
    bool m_blnTesting = false;
    std::optional<TBusyHold> m_busy; // holds BusyCounter while shown
    int m_intLoadedPort = 0;         // "PORT" as loaded, kept while a path is chosen
};

// The window once created (created at start, lives to the end).
extern TSerialSetup* SerialSetup;
