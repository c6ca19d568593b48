// The communication setup window: its defaults on fresh settings, the edits
// normalised on leaving, what OK, Cancel and the communication test do to the
// settings and the link, against a fake transport and the device simulator.

#include "DeviceState.h"
#include "FakeTransport.h"
#include "PtyPair.h"
#include "SetupFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using zen60sim::LogEntry;

// The link opens on a fake transport that keeps the settings it was given.
class SetupOnFake : public SetupFixture {
protected:
    // Every open of the link goes through this factory. It records the settings that the window
    // passed, so tests can check exactly what was opened. It also hands out a fake transport over
    // the one shared state, so a test can make opens fail or drop the connection before clicking.
    void SetUp() override {
        SetupFixture::SetUp();
        setup->Link().SetTransportFactory([this](const TWuvoModbus_Settings& s) {
            opened.push_back(s);
            return std::make_unique<FakeTransport>(state);
        });
    }
    // Shared by every fake transport this fixture creates; the tests set OpenFails and Connected
    // here to steer how the next open and its reads go.
    FakeTransportState state;
    // One entry per open, in order; tests assert its size to prove that a click opened the link
    // exactly once, or not at all.
    std::vector<TWuvoModbus_Settings> opened;
};

TEST_F(SetupOnFake, FreshSettingsShowTheDefaults) {
    ASSERT_NO_FATAL_FAILURE(showSetup());
    TSerialSetup& w = *setup;
    // When the environment names a folder, both tabs are saved as images. The serial tab is
    // selected again afterwards, because the checks below expect page 0 to be current.
    if (const QByteArray shots = qgetenv("ZOLAN_SCREENSHOT_DIR"); !shots.isEmpty()) {
        w.grab().save(QString::fromLocal8Bit(shots) + "/serialsetup.png");
        w.CommunicationPage->setCurrentIndex(1);
        w.grab().save(QString::fromLocal8Bit(shots) + "/serialsetup-ethernet.png");
        w.CommunicationPage->setCurrentIndex(0);
    }
    EXPECT_EQ(w.windowTitle(), "Communication Setup");
    EXPECT_EQ(w.CommunicationPage->currentIndex(), 0);
    EXPECT_EQ(w.CommunicationPage->tabText(0), "Serial");
    EXPECT_EQ(w.CommunicationPage->tabText(1), "Ethernet");

    EXPECT_TRUE(w.Rs232L->isChecked());
    EXPECT_EQ(w.Rs232L->text(), "Direct Link (RS485 Single KX-ZEN60)");
    EXPECT_EQ(w.Rs485L->text(), "Multi-Drop (RS485 Network)");
    // The RS-422 choice exists on the form but is kept hidden, so only the two RS-485 buttons are
    // offered.
    EXPECT_FALSE(w.Rs422L->isVisibleTo(&w));
    EXPECT_EQ(w.ComPort->currentText(), "Com1");
    EXPECT_EQ(w.BaudR->currentText(), "9600");
    EXPECT_EQ(w.StopBits->currentText(), "1 Stop Bit");
    EXPECT_TRUE(w.Usb->isChecked());
    EXPECT_FALSE(w.EchoB->isChecked());
    EXPECT_EQ(w.Transmit_Delay->text(), "1");
    EXPECT_EQ(w.Response->text(), "200");
    EXPECT_EQ(w.Address->text(), "1");

    EXPECT_TRUE(w.optModbTcp->isChecked());
    EXPECT_EQ(w.optModbTcp->text(), "Direct IP (Ethernet Single KX-ZEN60)");
    EXPECT_EQ(w.optModbTcp_Mult->text(), "Multi-Drop (Ethernet Network)");
    EXPECT_EQ(w.cboModbTcp_Medm->currentText(), "Modbus TCP");
    EXPECT_EQ(w.IpAddr->text(), "192.168.1.100");
    EXPECT_EQ(w.FixedPort502->text(), "502");
    EXPECT_EQ(w.Transmit_Delay_Ip->text(), "2");
    EXPECT_EQ(w.Response_Delay_Ip->text(), "400");

    EXPECT_EQ(w.OkBtn->text(), "&Accept - Open Comm.");
    EXPECT_EQ(w.Cancel->text(), "&Cancel - Close Comm.");
    EXPECT_EQ(w.TestCom->text(), "&Test");
    EXPECT_EQ(w.bibCnclTest->text(), "&Abort");
    EXPECT_EQ(w.Perc->text(), "0 %");

    // The heartbeat keeps away while the window is up.
    EXPECT_EQ(BusyCounter.load(), 1);
    // Hiding the window must release the busy count it took when shown; the count is back to 0
    // right after.
    w.hide();
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(SetupOnFake, AcceptWithDefaultsOpensRs485RtuAndSaves) {
    ASSERT_NO_FATAL_FAILURE(showSetup());
    setup->OkBtn->click();
    ASSERT_EQ(opened.size(), 1u);
    const TWuvoModbus_Settings& s = opened.front();
    // Accepting with untouched defaults yields Modbus RTU on RS-485 at 9600, Com1 as port number
    // 1, no typed path, one stop bit, no parity and no echo.
    EXPECT_EQ(s.Medium, wmmModbusRtu);
    EXPECT_EQ(s.SerialInterface, msiRs485);
    EXPECT_EQ(s.SerialBaud, 9600u);
    EXPECT_EQ(s.SerialPort, 1);
    EXPECT_EQ(s.SerialPortName, "");
    EXPECT_EQ(s.SerialStopBits, msbOne);
    EXPECT_EQ(s.SerialParity, mspNone);
    EXPECT_FALSE(s.SerialEcho);
    EXPECT_EQ(s.Delay.BetweenCommands, 1);
    EXPECT_EQ(s.Timeout.Response, 200);
    // The transient-error delay is derived as twice the response timeout: 200 ms here gives 400.
    EXPECT_EQ(s.Delay.TransientError, 400);
    EXPECT_EQ(s.Timeout.Connect, 5000);
    // Both the online flag and the first link flag turn on once the accepted settings open.
    EXPECT_EQ(OnlineFlag, 1);
    EXPECT_EQ(LinkFlags[0], 1);
    EXPECT_EQ(setup->result(), QDialog::Accepted);
    EXPECT_FALSE(setup->isVisible());
    for (const char* name :
         {"ECHOBACK", "RTS", "ADDRESS", "MEDIUM", "BAUDRATE", "TYPE", "PORT", "TRANSMISSION_DELAY",
          "RESPONSE_DELAY", "STOPBITS", "ModbusTcp_Interface", "ModbusTcp_Medium", "ModbusTcp_Port",
          "ModbusTcp_RequestDelay", "ModbusTcp_ResponseTimeout", "ModbusTcp_Host"})
        EXPECT_NE(setting(QString::fromLatin1(name)), "<none>") << name;
    // TYPE holds the checked button's identifier, 3 for the direct link, and RTS 1 goes with the
    // RS-485 interface seen above.
    EXPECT_EQ(setting("TYPE"), "3");
    EXPECT_EQ(setting("RTS"), "1");
    EXPECT_EQ(setting("ModbusTcp_Host"), "192.168.1.100");
    EXPECT_EQ(setting("PORTNAME"), "");
}

// What the window's choices become in the link's settings.
TEST_F(SetupOnFake, ChoicesReachTheLinkSettings) {
    // Each case is a label for the trace, the stored settings to write before loading, and the
    // checks on the settings that reach the link.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values;
        std::function<void(const TWuvoModbus_Settings&)> check;
    };
    const std::vector<Case> cases = {
        {"QXB Board, 2 stop bits, echo, RS-232, Com4",
         {{"BAUDRATE", "4"}, {"STOPBITS", "1"}, {"ECHOBACK", "1"}, {"RTS", "0"}, {"PORT", "3"}},
         [](const TWuvoModbus_Settings& s) {
             // BAUDRATE is a list index: 4 selects 115200.
             EXPECT_EQ(s.SerialBaud, 115200u);
             EXPECT_EQ(s.SerialStopBits, msbTwo);
             EXPECT_TRUE(s.SerialEcho);
             EXPECT_EQ(s.SerialInterface, msiRs232);
             // PORT is stored zero-based and the link's port number is one-based, so stored 3
             // opens port 4; RTS 0 selects RS-232.
             EXPECT_EQ(s.SerialPort, 4);
         }},
        {"a typed device path wins over PORT",
         {{"PORT", "5"}, {"PORTNAME", "/dev/serial/by-id/usb-KX_adapter-if00"}},
         [](const TWuvoModbus_Settings& s) {
             EXPECT_EQ(s.GetSerialPortName(), "/dev/serial/by-id/usb-KX_adapter-if00");
         }},
        {"38400 and the slowest response",
         {{"BAUDRATE", "3"}, {"RESPONSE_DELAY", "2000"}, {"TRANSMISSION_DELAY", "100"}},
         [](const TWuvoModbus_Settings& s) {
             EXPECT_EQ(s.SerialBaud, 38400u);
             EXPECT_EQ(s.Timeout.Response, 2000);
             // The derived delay follows the timeout: 2000 ms response gives 4000 ms.
             EXPECT_EQ(s.Delay.TransientError, 4000);
             EXPECT_EQ(s.Delay.BetweenCommands, 100);
         }},
        {"Ethernet, Modbus over TCP",
         {{"MEDIUM", "1"},
          {"ModbusTcp_Medium", "1"},
          {"ModbusTcp_Host", "127.0.0.1"},
          {"ModbusTcp_Port", "1502"},
          {"ModbusTcp_RequestDelay", "20"},
          {"ModbusTcp_ResponseTimeout", "900"}},
         [](const TWuvoModbus_Settings& s) {
             EXPECT_EQ(s.Medium, wmmTcpIp);
             EXPECT_EQ(s.GetTcpHost(), "127.0.0.1");
             EXPECT_EQ(s.TcpPort, 1502);
             EXPECT_EQ(s.Delay.BetweenCommands, 20);
             EXPECT_EQ(s.Timeout.Response, 900);
             // On Ethernet the request delay and response timeout come from the ModbusTcp keys;
             // 900 ms response gives 1800 ms transient delay.
             EXPECT_EQ(s.Delay.TransientError, 1800);
         }},
        {"stored values out of range are clamped",
         {{"MEDIUM", "1"}, {"ModbusTcp_ResponseTimeout", "50"}, {"ModbusTcp_RequestDelay", "999"}},
         [](const TWuvoModbus_Settings& s) {
             // With no ModbusTcp_Medium stored, Ethernet falls back to Modbus TCP.
             EXPECT_EQ(s.Medium, wmmModbusTcp);
             // Values out of range are clamped to the Ethernet limits: a 50 ms timeout rises to
             // 400, and a 999 ms delay falls to 200.
             EXPECT_EQ(s.Timeout.Response, 400);
             EXPECT_EQ(s.Delay.BetweenCommands, 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass writes into fresh settings, so keys from an earlier case cannot leak into this
        // one.
        TempSettings fresh;
        opened.clear();
        for (const auto& [name, value] : c.values)
            setSetting(QString::fromLatin1(name), QString::fromLatin1(value));
        // The stored values are loaded into the form first. The link is then opened from the form.
        // Closing afterwards lets the next case open anew, so that exactly one open is recorded
        // per case.
        setup->Load_Baud();
        setup->open_communications();
        ASSERT_EQ(opened.size(), 1u);
        c.check(opened.front());
        setup->Close_Communications();
    }
}

TEST_F(SetupOnFake, EditsAreNormalisedOnLeaving) {
    ASSERT_NO_FATAL_FAILURE(showSetup());
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
    };
    TSerialSetup& w = *setup;
    // Each pair clamps at one end of a range. Address runs 1–254, the serial delay 1–100, the
    // response 200–2000, the Ethernet delay 2–200 and the Ethernet response 400–4000. The port is
    // capped at 65535, and an in-range value such as 1502 is kept.
    const Case cases[] = {
        {w.Address, "300", "254"},           {w.Address, "0", "1"},
        {w.Transmit_Delay, "0", "1"},        {w.Transmit_Delay, "150", "100"},
        {w.Response, "100", "200"},          {w.Response, "5000", "2000"},
        {w.Transmit_Delay_Ip, "1", "2"},     {w.Transmit_Delay_Ip, "201", "200"},
        {w.Response_Delay_Ip, "399", "400"}, {w.Response_Delay_Ip, "4001", "4000"},
        {w.FixedPort502, "99999", "65535"},  {w.FixedPort502, "1502", "1502"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(qPrintable(c.edit->objectName())) + " " + c.typed);
        // An edit on a tab that is not current cannot take the focus. The page holding the edit is
        // therefore made current before typing.
        w.CommunicationPage->setCurrentIndex(
            w.CommunicationPage->widget(1)->isAncestorOf(c.edit) ? 1 : 0);
        typeAndLeave(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.shown));
    }
    // The key filter lets no letter in; an emptied edit gets the default.
    typeAndLeave(w.Address, "x7y");
    EXPECT_EQ(w.Address->text(), "7");
    typeAndLeave(w.Address, "");
    EXPECT_EQ(w.Address->text(), "1");
    w.CommunicationPage->setCurrentIndex(1);
    // An octet above 255 is clamped to 255, and the missing fourth octet is filled with 0. An
    // emptied address field returns to the default host.
    typeAndLeave(w.IpAddr, "10.1.300");
    EXPECT_EQ(w.IpAddr->text(), "10.1.255.0");
    typeAndLeave(w.IpAddr, "");
    EXPECT_EQ(w.IpAddr->text(), "192.168.1.100");
}

TEST_F(SetupOnFake, AddressOutOfRangeWarnsAndKeepsTheWindowAndTheSettings) {
    ASSERT_NO_FATAL_FAILURE(showSetup());
    // Validation runs again on OK. A typed 0 that never left the edit is still caught: one warning
    // and one beep, and the edit is reset to 1. Nothing opens and no key is written, including the
    // changed Usb box.
    setup->Address->setText("0"); // typed, OK pressed before leaving the edit
    setup->Usb->setChecked(false);
    setup->OkBtn->click();
    EXPECT_EQ(answers.texts(), QStringList{"Address ranges from 1 - 254"});
    EXPECT_EQ(answers.beeps(), 1);
    EXPECT_EQ(setup->Address->text(), "1");
    EXPECT_TRUE(setup->isVisible());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(setting("RTS"), "<none>");
    EXPECT_EQ(setting("ADDRESS"), "<none>");
}

// A failed open keeps the window up and offline and saves nothing. The warning text depends on
// which page is current.
TEST_F(SetupOnFake, RefusedOpenWarnsAndKeepsTheWindowOffline) {
    ASSERT_NO_FATAL_FAILURE(showSetup());
    state.OpenFails = true;
    setup->OkBtn->click();
    EXPECT_EQ(answers.lastText(), "Unable to open the selected communication port.");
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(OnlineFlag, 0);
    EXPECT_EQ(setting("ADDRESS"), "<none>");

    answers.clear();
    setup->CommunicationPage->setCurrentIndex(1);
    setup->OkBtn->click();
    EXPECT_EQ(answers.lastText(),
              "Unable to open communication with the selected IP address on the selected port.");
    EXPECT_TRUE(setup->isVisible());
}

// Multi-drop is reported only while online, and only from the multi-drop button on the page
// currently shown. Switching to Ethernet, where direct IP is checked, answers false until its
// multi-drop button is chosen.
TEST_F(SetupOnFake, MultiDropOnlyWhileOnlineOnTheActivePage) {
    setup->Load_Baud();
    setup->Rs485L->setChecked(true);
    EXPECT_FALSE(setup->IsMultiDrop()); // offline
    setup->open_communications();
    ASSERT_EQ(OnlineFlag, 1);
    EXPECT_TRUE(setup->IsMultiDrop());
    setup->CommunicationPage->setCurrentIndex(1); // Ethernet: direct IP checked
    EXPECT_FALSE(setup->IsMultiDrop());
    setup->optModbTcp_Mult->setChecked(true);
    EXPECT_TRUE(setup->IsMultiDrop());
    QString interfaceText, connectionType;
    setup->GetInterfaceDescription(interfaceText, connectionType);
    EXPECT_EQ(interfaceText, "Ethernet");
    EXPECT_EQ(connectionType, "Network");
    // Closing the link must clear the network-scanned flag and the first link flag.
    NetworkScanned = 1;
    setup->Close_Communications();
    EXPECT_FALSE(setup->IsMultiDrop());
    EXPECT_EQ(NetworkScanned, 0);
    EXPECT_EQ(LinkFlags[0], 0);
}

// How the user leaves the window after choosing another connection type.
enum class Leave { Accept, CancelButton, CloseBox };

// One row of the leave table: the type saved and opened before showing, the type chosen in the
// window, how the window is left, and the answer expected from the link afterwards.
struct LeaveCase {
    const char* name;
    bool savedNetwork;  // the link is open with the saved settings
    bool chosenNetwork; // the connection type checked in the window
    Leave leave;
    bool linkNetwork; // what the link answers afterwards
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupLeave : public SetupOnFake, public ::testing::WithParamInterface<LeaveCase> {};

// The monitoring windows ask the link whether it is a network; the link
// answers from the settings it was opened with, and the window, however it
// is left, never shows other settings than those.
TEST_P(SetupLeave, TheLinkAnswersMultiDropFromTheSettingsItOpenedWith) {
    const LeaveCase& c = GetParam();
    // TYPE 13 is the multi-drop button's identifier and 3 the direct link's; the link is opened
    // from it before the window is shown.
    setSetting("TYPE", c.savedNetwork ? "13" : "3");
    setup->Load_Baud();
    setup->open_communications();
    ASSERT_EQ(OnlineFlag, 1);
    ASSERT_EQ(setup->Registers().IsMultiDrop(), c.savedNetwork);
    ASSERT_NO_FATAL_FAILURE(showSetup());
    (c.chosenNetwork ? setup->Rs485L : setup->Rs232L)->setChecked(true);
    switch (c.leave) {
    case Leave::Accept:
        setup->OkBtn->click();
        break;
    case Leave::CancelButton:
        setup->Cancel->click();
        break;
    case Leave::CloseBox:
        // The window system's close, as the title bar's close box sends it.
        setup->windowHandle()->close();
        break;
    }
    EXPECT_FALSE(setup->isVisible());
    // The link stays online after every way of leaving. Accept reopens it, and Cancel or the close
    // box leave it open.
    EXPECT_EQ(OnlineFlag, 1);
    // The link, the program-wide query, the window and the stored TYPE must all agree. They report
    // the chosen type after Accept and the saved type after Cancel or the close box.
    EXPECT_EQ(setup->Registers().IsMultiDrop(), c.linkNetwork);
    EXPECT_EQ(ProgramLinkIsMultiDrop(), c.linkNetwork);
    EXPECT_EQ(setup->IsMultiDrop(), c.linkNetwork);
    EXPECT_EQ(setting("TYPE"), c.linkNetwork ? "13" : "3");
    // Offline the link is no network, whatever it was opened as.
    setup->Close_Communications();
    EXPECT_FALSE(setup->Registers().IsMultiDrop());
}

// The expected answer follows the chosen type only for Accept; both close-box rows and the Cancel
// row expect the saved type.
INSTANTIATE_TEST_SUITE_P(Cases, SetupLeave,
                         ::testing::ValuesIn(std::vector<LeaveCase>{
                             {"CloseBoxKeepsTheDirectLink", false, true, Leave::CloseBox, false},
                             {"CloseBoxKeepsTheNetwork", true, false, Leave::CloseBox, true},
                             {"CancelKeepsTheDirectLink", false, true, Leave::CancelButton, false},
                             {"AcceptOpensTheChosenNetwork", false, true, Leave::Accept, true},
                             {"AcceptOpensTheChosenDirectLink", true, false, Leave::Accept, false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A link opened from link settings alone reaches one device.
TEST_F(SetupOnFake, ALinkOpenedFromLinkSettingsIsNoNetwork) {
    setSetting("TYPE", "13");
    setup->Load_Baud();
    // Opening with settings built from the current form alone reports a single device, even though
    // TYPE 13 is stored. Opening from the stored settings reports multi-drop.
    ASSERT_TRUE(setup->Registers().Open(RegisterLink::SettingsFor(setup->CurrentSettings())));
    EXPECT_FALSE(setup->Registers().IsMultiDrop());
    ASSERT_TRUE(setup->Registers().OpenFromStoredSettings());
    EXPECT_TRUE(setup->Registers().IsMultiDrop());
}

TEST_F(SetupOnFake, TypeAndInterfaceAreStoredAsIdentifiers) {
    setup->Load_Baud();
    setup->Rs485L->setChecked(true);
    setup->optModbTcp_Mult->setChecked(true);
    setup->Save_Baud();
    EXPECT_EQ(setting("TYPE"), "13");
    EXPECT_EQ(setting("ModbusTcp_Interface"), "14");
    // An identifier that matches no button keeps the form's choice.
    setSetting("TYPE", "1");
    setup->Load_Baud();
    EXPECT_TRUE(setup->Rs485L->isChecked());
}

TEST_F(SetupOnFake, TypedPortPathIsStoredBesidePort) {
    // Stored PORT 6 is zero-based, so the list shows Com7.
    setSetting("PORT", "6");
    ASSERT_NO_FATAL_FAILURE(showSetup());
    EXPECT_EQ(setup->ComPort->currentText(), "Com7");
    setup->ComPort->setEditText("/dev/ttyUSB3");
    setup->OkBtn->click();
    ASSERT_EQ(opened.size(), 1u);
    // A typed path reaches the link and is stored as PORTNAME, while PORT keeps its old index 6.
    EXPECT_EQ(opened.front().GetSerialPortName(), "/dev/ttyUSB3");
    EXPECT_EQ(setting("PORTNAME"), "/dev/ttyUSB3");
    EXPECT_EQ(setting("PORT"), "6");
    // Loaded again, the path shows; choosing "Com2" clears it.
    ASSERT_NO_FATAL_FAILURE(showSetup());
    EXPECT_EQ(setup->ComPort->currentText(), "/dev/ttyUSB3");
    // Picking a listed port empties PORTNAME and stores that entry's index: Com2 is 1.
    setup->ComPort->setCurrentIndex(setup->ComPort->findText("Com2"));
    setup->OkBtn->click();
    EXPECT_EQ(setting("PORTNAME"), "");
    EXPECT_EQ(setting("PORT"), "1");
}

TEST_F(SetupOnFake, CancelAfterATestWhileOfflineClosesTheLinkWithoutSaving) {
    ASSERT_NO_FATAL_FAILURE(showSetup());
    // With the fake disconnected, every read of the test fails. Since the fixture allows a single
    // attempt, one error window appears and is answered with Abort.
    state.Connected = false;
    // The test's reads get no reply on the fake: one error window, aborted.
    errorAnswers = {ErrorAnswer::Abort};
    setup->BaudR->setCurrentIndex(0);
    setup->TestComClick();
    // The test opens the link even while the window was offline. Cancel then closes it again,
    // stores no key, and rejects the window.
    ASSERT_TRUE(setup->Link().IsOpen());
    setup->Cancel->click();
    EXPECT_FALSE(setup->Link().IsOpen());
    EXPECT_EQ(OnlineFlag, 0);
    EXPECT_EQ(setting("BAUDRATE"), "<none>");
    EXPECT_EQ(setup->result(), QDialog::Rejected);
}

TEST_F(SetupOnFake, CancelWhileOnlineAtShowReconnectsWithTheSavedSettings) {
    // BAUDRATE index 2 is 19200; the link is online before the window shows.
    setSetting("BAUDRATE", "2");
    setup->Load_Baud();
    setup->open_communications();
    ASSERT_EQ(OnlineFlag, 1);
    ASSERT_NO_FATAL_FAILURE(showSetup());
    setup->BaudR->setCurrentIndex(0);
    setup->Address->setText("9");
    opened.clear();
    // Cancel discards the edited baud and address. It reopens once with the saved settings, so the
    // link runs at 19200 and the device address stays 1.
    setup->Cancel->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().SerialBaud, 19200u);
    EXPECT_EQ(DeviceAddress, 1);
    EXPECT_EQ(OnlineFlag, 1);
    EXPECT_FALSE(setup->isVisible());
}

// ---------------------------------------------------------------- on the simulator

class SetupOnSimulator : public SetupFixture {};

TEST_F(SetupOnSimulator, AcceptStoresAndOpensTheLink) {
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    ASSERT_NO_FATAL_FAILURE(showSetup());
    // The simulator start has pointed the stored settings at Ethernet, so the window opens on
    // Modbus TCP.
    EXPECT_TRUE(setup->IsModbusTcp());
    typeAndLeave(setup->Address, "1");
    setup->optModbTcp_Mult->setChecked(true);
    setup->OkBtn->click();
    EXPECT_FALSE(setup->isVisible());
    EXPECT_TRUE(setup->IsConnected());
    EXPECT_TRUE(setup->IsMultiDrop());
    EXPECT_EQ(setting("MEDIUM"), "1");
    EXPECT_EQ(setting("ModbusTcp_Interface"), "14");
    // The stored Ethernet port is the simulator's listening port, and the interface is stored as
    // the multi-drop identifier 14.
    EXPECT_EQ(setting("ModbusTcp_Port"), QString::number(sim->port()));
    quint16 revision = 0;
    ASSERT_TRUE(setup->ReadHoldingRegister(1, 1104, revision));
    EXPECT_EQ(revision, 136);
}

// The test sends ten reads of one holding register at 1104 with function 3, and each answered read
// adds 10 %.
TEST_F(SetupOnSimulator, TestReadReportsItsPercentage) {
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    ASSERT_NO_FATAL_FAILURE(showSetup());
    sim->clearLog();
    setup->TestCom->click();
    EXPECT_EQ(setup->Perc->text(), "100 %");
    EXPECT_EQ(setup->PBar1->value(), 100);
    const std::vector<LogEntry> log = sim->log();
    ASSERT_EQ(log.size(), 10u);
    for (const LogEntry& e : log) {
        EXPECT_EQ(e.function, 3);
        EXPECT_EQ(e.start, 1104);
        EXPECT_EQ(e.count, 1);
    }
    // The controls are back, and the link stays open with the tested settings.
    EXPECT_TRUE(setup->OkBtn->isEnabled());
    EXPECT_TRUE(setup->Transmit_Delay_Ip->isEnabled());
    EXPECT_TRUE(setup->IsConnected());
}

TEST_F(SetupOnSimulator, TestReadStopsAtTheFirstFailure) {
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    ASSERT_NO_FATAL_FAILURE(showSetup());
    sim->clearLog();
    // Reads 1..3 answer, then the device stops answering.
    bool armed = false;
    QTimer poll;
    // The zero-interval timer fires while the click's reads keep the event loop turning. Once
    // three requests are logged it adds a silence fault, so the fourth read gets no reply.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!armed && sim->logSize() >= 3) {
            sim->addFault(*zen60sim::ParseFault("silence", nullptr));
            armed = true;
        }
    });
    poll.start(0);
    errorAnswers = {ErrorAnswer::Abort};
    QElapsedTimer clock;
    clock.start();
    setup->TestCom->click();
    poll.stop();
    ASSERT_TRUE(armed);
    // Three answered reads of ten give 30 %. The single error window, with Ignore disabled, is
    // answered with Abort, and that ends the test.
    EXPECT_EQ(setup->Perc->text(), "30 %");
    EXPECT_EQ(setup->PBar1->value(), 30);
    ASSERT_EQ(errorWindows.size(), 1u);
    EXPECT_EQ(errorWindows.front().message, "No response received.");
    EXPECT_FALSE(errorWindows.front().ignoreEnabled);
    EXPECT_LT(clock.elapsed(), 20000); // a hang guard
    EXPECT_TRUE(setup->TestCom->isEnabled());
}

TEST_F(SetupOnSimulator, TestReadOfASilentAddressFailsWithoutHanging) {
    // The simulator holds only device 1, so address 9 gets no reply at all.
    ASSERT_NO_FATAL_FAILURE(startSimulator()); // no device at 9: no reply at all
    ASSERT_NO_FATAL_FAILURE(showSetup());
    typeAndLeave(setup->Address, "9");
    errorAnswers = {ErrorAnswer::Abort};
    // The window keeps handling its events while the test waits.
    int ticks = 0;
    QTimer tick;
    // The 1 ms timer only counts its ticks. Any tick proves that events were handled while the
    // click waited for the reply.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(1);
    QElapsedTimer clock;
    clock.start();
    setup->TestCom->click();
    tick.stop();
    EXPECT_LT(clock.elapsed(), 20000); // a hang guard
    EXPECT_GT(ticks, 0);
    // No read succeeded, so the bar stays at 0 % and both Test and Cancel are usable again.
    EXPECT_EQ(setup->Perc->text(), "0 %");
    ASSERT_EQ(errorWindows.size(), 1u);
    EXPECT_EQ(errorWindows.front().message, "No response received.");
    EXPECT_TRUE(setup->TestCom->isEnabled());
    EXPECT_TRUE(setup->Cancel->isEnabled());
}

TEST_F(SetupOnSimulator, EthernetTestCannotBeAborted) {
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    ASSERT_NO_FATAL_FAILURE(showSetup());
    bool abortEnabled = true;
    bool okEnabled = true;
    // Ends a timer the test leaves unfired, before the locals it uses.
    const QObject scope;
    // The zero-delay shot fires inside the test's own event loop. It samples Abort and OK while
    // the Ethernet test is running.
    QTimer::singleShot(0, &scope, [&] {
        abortEnabled = setup->bibCnclTest->isEnabled();
        okEnabled = setup->OkBtn->isEnabled();
    });
    setup->TestCom->click();
    // During an Ethernet test, Abort and OK are both disabled; after the test Abort is enabled
    // again.
    EXPECT_FALSE(abortEnabled);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(setup->bibCnclTest->isEnabled());
}

// The serial page on a pty pair, the simulator at its other end.
TEST_F(SetupOnSimulator, SerialTestOnATypedDeviceAndItsAbort) {
    zen60sim::PtyPair pty;
    ASSERT_TRUE(pty.isReady()) << qPrintable(pty.error());
    zen60sim::SimConfig config;
    config.medium = zen60sim::Medium::RtuSerial;
    // The simulator serves RTU on one end of the pty. The program's end is stored as the typed
    // path, with BAUDRATE index 4 for 115200.
    config.device = pty.deviceEnd().toStdString();
    sim = std::make_unique<zen60sim::Simulator>(config);
    sim->addDevice(1);
    std::string error;
    ASSERT_TRUE(sim->start(&error)) << error;
    setSetting("PORTNAME", pty.programEnd());
    setSetting("BAUDRATE", "4");

    ASSERT_NO_FATAL_FAILURE(showSetup());
    EXPECT_EQ(setup->ComPort->currentText(), pty.programEnd());
    setup->TestCom->click();
    EXPECT_EQ(setup->Perc->text(), "100 %");
    EXPECT_EQ(setup->Link().Settings().Medium, wmmModbusRtu);

    // Abort after the second answer: the third read sends nothing.
    sim->clearLog();
    QTimer poll;
    // After two logged requests, each poll clicks Abort. The third read is then never sent, the
    // test stops at 20 %, and no error window appears.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sim->logSize() >= 2)
            setup->bibCnclTest->click();
    });
    poll.start(0);
    setup->TestCom->click();
    poll.stop();
    EXPECT_EQ(sim->logSize(), 2u);
    EXPECT_EQ(setup->Perc->text(), "20 %");
    EXPECT_TRUE(errorWindows.empty());
}

} // namespace
