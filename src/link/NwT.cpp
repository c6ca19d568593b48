/*
 * Shows the nodes of NetworkNodes as a one-level tree under a root item and, when a choice is
 * asked for, turns presses on it into an address in the shared SelectedNode. SelectNetworkNode and
 * ShowNetworkTree set NodeTreeReady and then run the program's NwT window or a temporary one; exec
 * refills the tree each time through FormShow. A press on the viewport first clears SelectedNode
 * in eventFilter, then itemPressed may set it again in NETWORKMouseDown. Only SelectDriveClick
 * ends with the pick kept; every other way out goes through CANCELSCANClick, which clears it.
 */
#include "NwT.h"

#include "DeviceConversations.h"
#include "DeviceState.h"
#include "Messages.h"
#include "NodeTreeHooks.h"
#include "WuvoUiHelper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

quint8 NodeTreeReady = 0;
int SelectedNode = -1;
TNwT* NwT = nullptr;

namespace {

// The root's text holds no three-digit address, so a press on the root never picks a node.
const QString RootText = QStringLiteral("KX-ZEN60 Network");

// The tree's lines, indented by depth, for the tests' safety net.
void CollectLines(const QTreeWidgetItem* item, int depth, QStringList& lines) {
    lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        CollectLines(item->child(i), depth + 1, lines);
}

} // namespace

TNwT::TNwT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NwT"));
    setWindowTitle(QStringLiteral("Network Tree"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    NETWORK = new QTreeWidget(this);
    NETWORK->setObjectName(QStringLiteral("NETWORK"));
    NETWORK->setHeaderHidden(true);
    NETWORK->setColumnCount(1);
    NETWORK->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NETWORK->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sees every press on the viewport, including presses on empty space that raise no
    // itemPressed.
    NETWORK->viewport()->installEventFilter(this);
    connect(NETWORK, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item, int) { NETWORKMouseDown(item); });

    SelectDrive = new QPushButton(QStringLiteral("&Select node"), this);
    SelectDrive->setObjectName(QStringLiteral("SelectDrive"));
    SelectDrive->setToolTip(QStringLiteral("Select drive on network"));
    SelectDrive->setAutoDefault(false);
    connect(SelectDrive, &QPushButton::clicked, this, &TNwT::SelectDriveClick);

    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setToolTip(QStringLiteral("Close network tree"));
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, this, &TNwT::CANCELSCANClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectDrive);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NETWORK, 1);
    layout->addLayout(buttons);
    resize(320, 360);
}

int TNwT::exec() {
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        QStringList lines;
        // Each item becomes one line, indented two spaces per depth: the root at none, a node at
        // two and its firmware child at four.
        for (int i = 0; i < NETWORK->topLevelItemCount(); ++i)
            CollectLines(NETWORK->topLevelItem(i), 0, lines);
        ShowMessage(TMsgDlgType::mtInformation, lines.join(QLatin1Char('\r')), mbOK, windowTitle());
        CloseButton->click();
    });
}

void TNwT::FormShow() {
    // The shared window keeps the choice caption set by SelectNetworkNode, so viewing puts its own
    // caption back.
    if (NodeTreeReady) {
        SelectDrive->setVisible(true);
    } else {
        SelectDrive->setVisible(false);
        setWindowTitle(QStringLiteral("Network Tree"));
    }

    NETWORK->clear();
    auto* root = new QTreeWidgetItem(NETWORK, {RootText});
    root->setIcon(0, QIcon::fromTheme(QStringLiteral("network-wired")));
    const QIcon nodeIcon = QIcon::fromTheme(QStringLiteral("computer"));
    for (int address = 1; address <= MaxNetworkNodes; ++address) {
        const STAT_REC& node = NetworkNodes[address];
        // Addresses with a zero NODE_ID get no item; for address 7 with STR1 "X" the item reads
        // "007 : X" and its child reads "007: Firmware: " followed by the formatted SREV.
        if (!node.NODE_ID)
            continue;
        const QString number = NodeNumberText(address);
        auto* item = new QTreeWidgetItem(root, {number + QStringLiteral(" : ") + node.STR1});
        item->setIcon(0, nodeIcon);
        new QTreeWidgetItem(item, {number + QStringLiteral(": Firmware: ") +
                                   FormatFirmwareNumber(static_cast<quint16>(node.SREV))});
    }
    root->setExpanded(true);
}

bool TNwT::eventFilter(QObject* watched, QEvent* event) {
    // Every press forgets the earlier pick; one on an item picks again
    // (itemPressed follows once the view has selected the item). The event
    // type is checked first: the tree's destructor still sends its viewport
    // events, when the tree may no longer be asked for its viewport.
    if (event->type() == QEvent::MouseButtonPress && watched == NETWORK->viewport())
        SelectedNode = -1;
    return QDialog::eventFilter(watched, event);
}

void TNwT::NETWORKMouseDown(QTreeWidgetItem* item) {
    // While the tree is only viewed (NodeTreeReady 0), nothing is ever picked.
    SelectedNode = -1;
    if (!NodeTreeReady || !item)
        return;
    // Node 12's item and its firmware child both start with "012", so a press on either picks 12.
    const QString text = item->text(0);
    // The node item names the model after a blank ("012 : KX-ZEN60"; the
    // root begins with the name), its child the firmware.
    if (text.contains(QStringLiteral(" KX-ZEN60"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral(": Firmware: "), Qt::CaseInsensitive))
        SelectedNode = NodeAddressFromText(text);
}

void TNwT::SelectDriveClick() {
    // Both 0 and -1 count as no pick; the window stays open after the note.
    if (SelectedNode <= 0) {
        ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Please select Network node first!"),
                    mbOK);
        return;
    }
    accept();
}

void TNwT::CANCELSCANClick() {
    // Leaving without "Select node" picks nothing, whatever was pressed.
    SelectedNode = -1;
    QDialog::reject();
}

void TNwT::keyPressEvent(QKeyEvent* event) {
    // Escape is taken here only without modifiers and while the button is shown, that is, during a
    // choice; with nothing picked it then asks for a pick instead of closing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        SelectDrive->isVisible()) {
        SelectDrive->click();
        return;
    }
    // Otherwise QDialog handles the key, and its Escape ends in reject and so in CANCELSCANClick.
    QDialog::keyPressEvent(event);
}

void TNwT::reject() {
    CANCELSCANClick();
}

namespace {

// Shows the program's Network Tree, or without it a passing one; a choice
// gets its own caption.
void ShowTree(const QString& choiceCaption) {
    // Owns a temporary window only while NwT does not exist yet; that window is destroyed on
    // return, but the pick lives on in SelectedNode.
    std::unique_ptr<TNwT> passing;
    TNwT* form = NwT;
    if (!form) {
        passing = std::make_unique<TNwT>();
        form = passing.get();
    }
    // An empty caption leaves the title as it is; FormShow sets it back when the tree is only
    // viewed.
    if (!choiceCaption.isEmpty())
        form->setWindowTitle(choiceCaption);
    form->exec();
}

} // namespace

int SelectNetworkNode() {
    // Both are set before showing, so FormShow sees a choice and the result stays -1 unless Select
    // node accepted a pick.
    SelectedNode = -1;
    NodeTreeReady = 1;
    ShowTree(QStringLiteral("Select Network Node"));
    return SelectedNode;
}

void ShowNetworkTree() {
    NodeTreeReady = 0;
    ShowTree(QString());
}
