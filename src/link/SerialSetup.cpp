/*
 * Builds and runs the modal communication setup window: a Serial page, an Ethernet page, the
 * device address and a communication test. Each showing lists the machine's serial ports, loads
 * the stored settings into the controls and records in LinkFlags[2] whether the program was
 * online. Accept checks the address, reopens the link from the controls and only then saves them.
 * Cancel, Escape and the close box reload the saved values and restore the link state seen at
 * showing. A page's connection type is the tag of its checked radio button, an identifier above 10
 * marking a network of several devices.
 */
#include "SerialSetup.h"

#include "CommSettings.h"
#include "DeviceState.h"
#include "Messages.h"
#include "SerialPorts.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

// Null until the window is created.
TSerialSetup* SerialSetup = nullptr;
TSerialSetupTiming TSerialSetup::Timing;

namespace {

using namespace CommSetting;

// The fixed items Com1..Com16, whose tags are 0..15.
constexpr int ComPortCount = 16;
// The tag of a port item that is a device path rather than "ComN".
constexpr int DevicePathTag = 1000;

const char* const TagProperty = "Tag";

// A null or untagged button gives 0, which no stored identifier selects.
int TagOf(const QRadioButton* button) {
    return button ? button->property(TagProperty).toInt() : 0;
}

QRadioButton* TaggedButton(QWidget* parent, const char* name, int tag) {
    auto* button = new QRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(TagProperty, tag);
    return button;
}

QString ConnectionCaption(int tag, bool ethernetPage) {
    QString interfaceText;
    QString connectionType;
    TSerialSetup::GetInterfaceDescription(tag, interfaceText, connectionType);
    // The identifier chooses the caption; tag 14 gives "Network" and "Ethernet", so "Multi-Drop
    // (Ethernet Network)".
    QString caption = !connectionType.isEmpty() ? QStringLiteral("Multi-Drop")
                      : ethernetPage            ? QStringLiteral("Direct IP")
                                                : QStringLiteral("Direct Link");
    caption += QStringLiteral(" (") + interfaceText;
    caption += !connectionType.isEmpty() ? QStringLiteral(" ") + connectionType
                                         : QStringLiteral(" Single KX-ZEN60");
    return caption + QStringLiteral(")");
}

// Checks the button whose tag is the identifier; none changes when none matches.
void CheckTagged(std::initializer_list<QRadioButton*> buttons, int identifier) {
    for (QRadioButton* button : buttons)
        if (button && TagOf(button) != 0 && TagOf(button) == identifier) {
            button->setChecked(true);
            return;
        }
}

QLineEdit* NumberEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    // The key filter lets only digits be typed; the length limit bounds how many.
    TKeyFilter::Install(edit, MakeCharSet(QStringLiteral("0123456789")));
    return edit;
}

QComboBox* ListBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

QLabel* UnitLabel(QWidget* parent) {
    return new QLabel(QStringLiteral("ms"), parent);
}

// An edit with its unit on the right.
QWidget* WithUnit(QWidget* parent, QLineEdit* edit) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Moved into the box so the edit and its unit label lay out side by side.
    edit->setParent(box);
    row->addWidget(edit);
    row->addWidget(UnitLabel(box));
    row->addStretch();
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in an edit must not accept or cancel the window.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TSerialSetup::TSerialSetup(RegisterLink& link, QWidget* parent) : QDialog(parent), m_link(link) {
    setObjectName(QStringLiteral("SerialSetup"));
    setWindowTitle(QStringLiteral("Communication Setup"));
    // Modal: the main window takes no input while the setup is open.
    setModal(true);

    CommunicationPage = new QTabWidget(this);
    CommunicationPage->setObjectName(QStringLiteral("CommunicationPage"));
    CommunicationPage->addTab(createSerialPage(), QStringLiteral("Serial"));
    CommunicationPage->addTab(createEthernetPage(), QStringLiteral("Ethernet"));

    // Up to three digits; OkBtnClick checks the range.
    Address = NumberEdit(this, "Address", 3);
    Address->setFixedWidth(60);
    auto* addressRow = new QFormLayout;
    addressRow->addRow(QStringLiteral("KX-ZEN60 Address:"), Address);

    OkBtn = Button(this, "OkBtn", QStringLiteral("&Accept - Open Comm."));
    Cancel = Button(this, "Cancel", QStringLiteral("&Cancel - Close Comm."));
    Help = Button(this, "Help", QStringLiteral("&Help"));
    connect(OkBtn, &QPushButton::clicked, this, &TSerialSetup::OkBtnClick);
    connect(Cancel, &QPushButton::clicked, this, &TSerialSetup::CancelClick);
    connect(Help, &QPushButton::clicked, this, &TSerialSetup::HelpClick);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Help);
    bottom->addStretch();
    bottom->addWidget(OkBtn);
    bottom->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CommunicationPage);
    layout->addLayout(addressRow);
    layout->addWidget(createTestPanel());
    layout->addLayout(bottom);
    // The window keeps the size its layout needs; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs every edit created above, since it connects to each of them.
    connectExitHandlers();

    // The defaults of the form, which a "TYPE" matching no button keeps.
    Rs232L->setChecked(true);
    optModbTcp->setChecked(true);
    // An empty name selects the port item by its tag.
    selectPort(Port.DefaultValue, QString());
    BaudR->setCurrentIndex(BaudRate.DefaultValue);
}

QWidget* TSerialSetup::createSerialPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SerialSheet"));

    auto* types = new QGroupBox(QStringLiteral("Connection Type"), page);
    // The tags are the identifiers stored as Type and read back by GetInterfaceIdentifier.
    Rs232L = TaggedButton(types, "Rs232L", 3);
    Rs485L = TaggedButton(types, "Rs485L", 13);
    Rs422L = TaggedButton(types, "Rs422L", 0);
    auto* typeColumn = new QVBoxLayout(types);
    for (QRadioButton* b : {Rs232L, Rs485L, Rs422L}) {
        b->setText(ConnectionCaption(TagOf(b), false));
        typeColumn->addWidget(b);
    }
    // Hidden but still in every button list; its tag 0 is never stored and never selected.
    Rs422L->hide();

    ComPort = new QComboBox(page);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    ComPort->setEditable(true);
    // A typed path is not added as an item; currentText returns it as typed.
    ComPort->setInsertPolicy(QComboBox::NoInsert);
    ComPort->setMinimumWidth(240);
    ComPort->setToolTip(QStringLiteral("Choose a port or type the path of a serial device"));
    // The machine's own ports come first; they are listed when the window
    // is shown (listMachinePorts).
    for (int i = 0; i < ComPortCount; ++i)
        AddComboItem(ComPort, QStringLiteral("Com%1").arg(i + 1), i);

    BaudR = ListBox(page, "BaudR", BaudRateItems);
    StopBits = ListBox(page, "StopBits", StopBitsItems);
    Parity = ListBox(page, "Parity",
                     {QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd")});
    DataFormat = ListBox(page, "DataFormat", {QStringLiteral("8 Data Bits")});
    // Hidden, and CurrentSettings reads neither box.
    Parity->hide();
    DataFormat->hide();

    Transmit_Delay = NumberEdit(page, "Transmit_Delay", 4);
    Response = NumberEdit(page, "Response", 4);
    for (QLineEdit* e : {Transmit_Delay, Response})
        e->setFixedWidth(60);
    EchoB = new QCheckBox(QStringLiteral("Echo Back Suppression"), page);
    EchoB->setObjectName(QStringLiteral("EchoB"));
    // This box is RTS control, stored as Rts, which selects RS485 when the link opens.
    Usb = new QCheckBox(QStringLiteral("RTS Control"), page);
    Usb->setObjectName(QStringLiteral("Usb"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Port:"), ComPort);
    form->addRow(QStringLiteral("Baud Rate:"), BaudR);
    form->addRow(QStringLiteral("Stop Bits:"), StopBits);
    form->addRow(QStringLiteral("Transmission Delay:"), WithUnit(page, Transmit_Delay));
    form->addRow(QStringLiteral("Response Delay:"), WithUnit(page, Response));
    auto* checks = new QHBoxLayout;
    checks->addWidget(EchoB);
    checks->addWidget(Usb);
    checks->addStretch();
    form->addRow(QString(), checks);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(types);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TSerialSetup::createEthernetPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EthernetSheet"));

    auto* types = new QGroupBox(QStringLiteral("Connection Type"), page);
    // The Ethernet identifiers: 4 for a single device, 14 for a network.
    optModbTcp = TaggedButton(types, "optModbTcp", 4);
    optModbTcp_Mult = TaggedButton(types, "optModbTcp_Mult", 14);
    auto* typeColumn = new QVBoxLayout(types);
    for (QRadioButton* b : {optModbTcp, optModbTcp_Mult}) {
        b->setText(ConnectionCaption(TagOf(b), true));
        typeColumn->addWidget(b);
    }

    cboModbTcp_Medm = ListBox(page, "cboModbTcp_Medm",
                              {QStringLiteral("Modbus TCP"), QStringLiteral("Modbus over TCP")});
    IpAddr = new QLineEdit(page);
    IpAddr->setObjectName(QStringLiteral("IpAddr"));
    IpAddr->setMaxLength(20);
    IpAddr->setFixedWidth(140);
    // Digits and dots only; the format is checked when editing finishes.
    TKeyFilter::Install(IpAddr, MakeCharSet(QStringLiteral("0123456789.")));
    FixedPort502 = NumberEdit(page, "FixedPort502", 5);
    Transmit_Delay_Ip = NumberEdit(page, "Transmit_Delay_Ip", 4);
    Response_Delay_Ip = NumberEdit(page, "Response_Delay_Ip", 4);
    for (QLineEdit* e : {FixedPort502, Transmit_Delay_Ip, Response_Delay_Ip})
        e->setFixedWidth(60);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Protocol:"), cboModbTcp_Medm);
    form->addRow(QStringLiteral("IP Address:"), IpAddr);
    form->addRow(QStringLiteral("TCP Port:"), FixedPort502);
    form->addRow(QStringLiteral("Request Delay:"), WithUnit(page, Transmit_Delay_Ip));
    form->addRow(QStringLiteral("Response Timeout:"), WithUnit(page, Response_Delay_Ip));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(types);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TSerialSetup::createTestPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Communication Test"), this);
    panel->setObjectName(QStringLiteral("TestPanel"));
    PBar1 = new QProgressBar(panel);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->setTextVisible(false);
    Perc = new QLabel(QStringLiteral("0 %"), panel);
    Perc->setObjectName(QStringLiteral("Perc"));
    // Wide enough for the widest text, "100 %", so the label does not change size during a test.
    Perc->setMinimumWidth(Perc->fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 4);
    Perc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TestCom = Button(panel, "TestCom", QStringLiteral("&Test"));
    bibCnclTest = Button(panel, "bibCnclTest", QStringLiteral("&Abort"));
    connect(TestCom, &QPushButton::clicked, this, &TSerialSetup::TestComClick);
    connect(bibCnclTest, &QPushButton::clicked, this, &TSerialSetup::bibCnclTestClick);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(PBar1, 1);
    row->addWidget(Perc);
    row->addWidget(TestCom);
    row->addWidget(bibCnclTest);
    return panel;
}

void TSerialSetup::connectExitHandlers() {
    struct Exit {
        QLineEdit* edit;
        const TKeyValueSettings_Integer* setting;
    };
    // Each edit is paired with the setting whose default and range normalize it.
    const Exit exits[] = {{Address, &CommSetting::Address},
                          {Transmit_Delay, &TransmissionDelay},
                          {Response, &ResponseDelay},
                          {Transmit_Delay_Ip, &TcpRequestDelay},
                          {Response_Delay_Ip, &TcpResponseTimeout},
                          {FixedPort502, &TcpPort}};
    for (const Exit& e : exits) {
        QLineEdit* edit = e.edit;
        const TKeyValueSettings_Integer* s = e.setting;
        // The pointers are copied into the lambda, since the list is local; on leaving the edit
        // its text is put within the setting's range or to its default.
        connect(edit, &QLineEdit::editingFinished, this, [edit, s] {
            NormalizeIntEdit(edit, s->DefaultValue, s->MinValue, s->MaxValue, nfInvariant);
        });
    }
    // The address text is normalized against DefaultTcpHost when editing finishes.
    connect(IpAddr, &QLineEdit::editingFinished, this,
            [this] { NormalizeIpAddressEdit(IpAddr, DefaultTcpHost); });
}

// ---------------------------------------------------------------- ports

void TSerialSetup::listMachinePorts() {
    // Device-path items from an earlier showing are removed from the top; removal stops at the
    // first "ComN" item, which always stays.
    while (ComPort->count() > 0 && GetComboTag(ComPort, 0, -1) == DevicePathTag)
        ComPort->removeItem(0);
    int at = 0;
    for (const TSerialPortChoice& port : MachineSerialPorts()) {
        // Inserted at the top in the sorted order, before the "ComN" items.
        ComPort->insertItem(at, port.Path, DevicePathTag);
        // The maker and product appear as the item's tool tip.
        ComPort->setItemData(at, port.Description, Qt::ToolTipRole);
        ++at;
    }
}

void TSerialSetup::selectPort(int portIndex, const QString& portName) {
    const QString path = portName.trimmed();
    // No stored name: the "ComN" item whose tag is the index is selected.
    if (path.isEmpty()) {
        SelectCxComboTag(ComPort, portIndex);
        return;
    }
    const int found = ComPort->findText(path);
    // A path in the list is selected; any other path, e.g. an unplugged adapter, is shown as edit
    // text.
    if (found >= 0)
        ComPort->setCurrentIndex(found);
    else
        ComPort->setEditText(path);
}

namespace {
// The port number of a "ComN" text (1..16), 0 for any other text.
int ComNumber(const QString& text) {
    // "com" in any case followed by one or two digits, so "COM3" matches.
    static const QRegularExpression com(QStringLiteral("^com(\\d{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(text.trimmed());
    const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
    // Numbers outside 1..16 give 0, e.g. "Com17" and "Com0".
    return n >= 1 && n <= ComPortCount ? n : 0;
}
} // namespace

int TSerialSetup::currentPortIndex() const {
    const int n = ComNumber(ComPort->currentText());
    // "Com4" gives 3; a device path keeps the index last loaded.
    return n > 0 ? n - 1 : m_intLoadedPort;
}

QString TSerialSetup::currentPortName() const {
    const QString text = ComPort->currentText().trimmed();
    // A "ComN" text stores no name, so the next load selects the item by its index.
    return ComNumber(text) > 0 ? QString() : text;
}

// ---------------------------------------------------------------- settings

bool TSerialSetup::Load_Baud() {
    const TCommSettings v = LoadCommSettings();
    EchoB->setChecked(v.EchoBack);
    Usb->setChecked(v.Rts);
    // Loading also sets the program's DeviceAddress from the stored address.
    DeviceAddress = static_cast<quint16>(v.Address);
    // The stored medium is the page index: 0 Serial, 1 Ethernet.
    CommunicationPage->setCurrentIndex(v.Medium);
    BaudR->setCurrentIndex(v.BaudRate);
    CheckTagged({Rs232L, Rs485L, Rs422L}, v.Type);
    // Kept so a typed path still saves the port index that was loaded.
    m_intLoadedPort = v.Port;
    selectPort(m_intLoadedPort, v.PortName);
    Transmit_Delay->setText(v.TransmissionDelay);
    Response->setText(v.ResponseDelay);
    StopBits->setCurrentIndex(v.StopBits);
    CheckTagged({optModbTcp, optModbTcp_Mult}, v.TcpInterface);
    cboModbTcp_Medm->setCurrentIndex(v.TcpMedium);
    FixedPort502->setText(v.TcpPort);
    Transmit_Delay_Ip->setText(v.TcpRequestDelay);
    Response_Delay_Ip->setText(v.TcpResponseTimeout);
    IpAddr->setText(v.TcpHost);
    return true;
}

bool TSerialSetup::Save_Baud() {
    // Saves what the controls show now, whichever page is active.
    SaveCommSettings(CurrentSettings());
    return true;
}

TCommSettings TSerialSetup::CurrentSettings() const {
    TCommSettings v;
    v.EchoBack = EchoB->isChecked();
    v.Rts = Usb->isChecked();
    // Taken from DeviceAddress, not the edit; OkBtnClick sets DeviceAddress from the edit first.
    v.Address = DeviceAddress;
    v.Medium = CommunicationPage->currentIndex();
    v.BaudRate = BaudR->currentIndex();
    v.Type = GetInterfaceIdentifier({Rs232L, Rs485L, Rs422L});
    v.Port = currentPortIndex();
    v.PortName = currentPortName();
    v.TransmissionDelay = Transmit_Delay->text();
    v.ResponseDelay = Response->text();
    v.StopBits = StopBits->currentIndex();
    v.TcpInterface = GetInterfaceIdentifier({optModbTcp, optModbTcp_Mult});
    v.TcpMedium = cboModbTcp_Medm->currentIndex();
    v.TcpPort = FixedPort502->text();
    v.TcpRequestDelay = Transmit_Delay_Ip->text();
    v.TcpResponseTimeout = Response_Delay_Ip->text();
    v.TcpHost = IpAddr->text();
    return v;
}

// ---------------------------------------------------------------- connection types

void TSerialSetup::GetInterfaceDescription(int InterfaceIdentifier, QString& InterfaceText,
                                           QString& ConnectionTypeText) {
    int id = InterfaceIdentifier;
    ConnectionTypeText.clear();
    // Identifiers above 10 are networks: 14 gives "Network" and "Ethernet", 2 gives "RS422" alone,
    // and any unknown identifier gives empty texts.
    if (id > 10) {
        ConnectionTypeText = QStringLiteral("Network");
        id -= 10;
    }
    switch (id) {
    case 1:
        InterfaceText = QStringLiteral("RS232");
        break;
    case 2:
        InterfaceText = QStringLiteral("RS422");
        break;
    case 3:
        InterfaceText = QStringLiteral("RS485");
        break;
    case 4:
        InterfaceText = QStringLiteral("Ethernet");
        break;
    default:
        InterfaceText.clear();
        break;
    }
}

void TSerialSetup::GetInterfaceDescription(QString& InterfaceText,
                                           QString& ConnectionTypeText) const {
    // The identifier of the page currently shown.
    const int id = IsModbusTcp() ? GetInterfaceIdentifier({optModbTcp, optModbTcp_Mult})
                                 : GetInterfaceIdentifier({Rs232L, Rs485L, Rs422L});
    GetInterfaceDescription(id, InterfaceText, ConnectionTypeText);
}

int TSerialSetup::GetInterfaceIdentifier(std::initializer_list<const QRadioButton*> Controls) {
    // The first checked button with a non-zero tag wins; 0 when none is checked.
    for (const QRadioButton* button : Controls)
        if (button && TagOf(button) != 0 && button->isChecked())
            return TagOf(button);
    return 0;
}

bool TSerialSetup::IsModbusTcp() const {
    // The Ethernet page is the second tab added.
    return CommunicationPage->currentIndex() == 1;
}

bool TSerialSetup::IsMultiDrop() const {
    // Offline gives False; otherwise it follows the window's buttons, not the settings the link
    // was opened with.
    if (!OnlineFlag)
        return false;
    const int id = IsModbusTcp() ? GetInterfaceIdentifier({optModbTcp, optModbTcp_Mult})
                                 : GetInterfaceIdentifier({Rs232L, Rs485L, Rs422L});
    return id > 10;
}

// ---------------------------------------------------------------- handlers

void TSerialSetup::OkBtnClick() {
    // An empty or non-numeric text gives -1 here.
    const int address = TextToInt(Address->text(), -1, nfInvariant);
    if (address < CommSetting::Address.MinValue || address > CommSetting::Address.MaxValue) {
        // The link stays as it was, and so do the saved settings: the user
        // corrects the address in the window that is still open.
        Beep();
        ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Address ranges from 1 - 254"));
        // The edit shows the last accepted address again.
        Address->setText(QString::number(DeviceAddress));
        return;
    }
    // Set before the reopen, so it keeps the new address even when the reopen fails.
    DeviceAddress = static_cast<quint16>(address);
    if (!reopen())
        return; // the warning was shown; the window stays open
    // Saved only after the link opened with these settings.
    Save_Baud();
    accept();
}

void TSerialSetup::CancelClick() {
    // Restores the controls and DeviceAddress from the saved settings.
    Load_Baud();
    Address->setText(QString::number(DeviceAddress));
    // LinkFlags[2] is the online state recorded when the window was shown.
    if (LinkFlags[2]) {
        // Online when the window was shown: back to the saved settings.
        if (!reopen())
            return;
    } else if (m_link.IsOpen()) {
        Close_Communications(); // opened by a test
    }
    reject();
}

void TSerialSetup::TestComClick() {
    // Cleared for this test.
    m_blnCancelTest = false;
    PBar1->setValue(0);
    Perc->setText(QStringLiteral("0 %"));
    setTestRunning(true);
    // Lets the disabled controls and the 0 % paint before the reads block the window.
    QCoreApplication::processEvents();

    // The test opens the link from the controls as they stand, not from the saved settings.
    if (reopen()) {
        // The address comes from the edit, 1 when it is not a number, without the range check of
        // Accept.
        const int address = TextToInt(Address->text(), 1, nfInvariant);
        // Up to ten reads of 10 % each; the first failed read stops the test, so a failure on the
        // fourth leaves 30 %.
        for (int i = 1; i <= 10; ++i) {
            if (!readRevision(static_cast<quint8>(address)))
                break;
            Perc->setText(IntegerToText(i * 10, 0, nfLocale) + QStringLiteral(" %"));
            PBar1->setValue(i * 10);
        }
    }
    setTestRunning(false);
}

void TSerialSetup::setTestRunning(bool running) {
    m_blnTesting = running;
    for (QWidget* w :
         {static_cast<QWidget*>(Cancel), static_cast<QWidget*>(Help), static_cast<QWidget*>(OkBtn),
          static_cast<QWidget*>(TestCom), static_cast<QWidget*>(Address)})
        w->setEnabled(!running);
    for (int i = 0; i < CommunicationPage->count(); ++i)
        SetControlsDisabled(CommunicationPage->widget(i), running, true);
    CommunicationPage->tabBar()->setEnabled(!running);
    // On the Ethernet page the test cannot be aborted.
    bibCnclTest->setEnabled(!(running && IsModbusTcp()));
}

void TSerialSetup::HelpClick() {
    // Opens the help topic through the window's hook.
    hooks.showHelp(QStringLiteral("Establish_Communication"));
}

// ---------------------------------------------------------------- window life

void TSerialSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimized, reloads nothing, so edits in progress
    // stay.
    if (event->spontaneous())
        return;
    // Held from the first non-spontaneous show until the window is hidden by the program.
    if (!m_busy)
        m_busy.emplace();
    // Listed afresh at each showing: an adapter plugged in since is offered,
    // and the program's start does not wait for the system to list them.
    listMachinePorts();
    Load_Baud();
    Address->setText(QString::number(DeviceAddress));
    // Recorded after loading, for CancelClick to decide whether to reconnect.
    LinkFlags[2] = OnlineFlag;
}

void TSerialSetup::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Released only on a hide by the program, matching the show that created it.
    if (!event->spontaneous())
        m_busy.reset();
}

void TSerialSetup::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the window becomes active, unless a test runs, the edit shows DeviceAddress again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_blnTesting)
        Address->setText(QString::number(DeviceAddress));
}

void TSerialSetup::closeEvent(QCloseEvent* event) {
    // The test's reads run inside this window's events.
    if (m_blnTesting) {
        event->ignore();
        return;
    }
    // The title-bar close box is Cancel: the window shows the saved settings
    // again and the link is the one they open, so the two never disagree.
    // A failed reconnect keeps the window open, as Cancel does.
    if (isVisible()) {
        CancelClick();
        // Still visible after CancelClick means its reconnect failed and the window stays open.
        if (isVisible()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TSerialSetup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape alone behaves as Cancel; other keys take the dialog's default handling.
        Cancel->click(); // nothing while a test runs (the button is disabled)
        return;
    }
    QDialog::keyPressEvent(event);
}
