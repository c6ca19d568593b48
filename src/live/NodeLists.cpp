/*
 * Builds and reads back the node combo boxes of the live windows. Entries come from the scanned
 * NetworkNodes table, and addresses are parsed back out of the entry text. The two scan commands
 * run the window's scan and fill callbacks and report the NetworkScanned flag afterwards.
 */
#include "NodeLists.h"

#include "DeviceState.h"
#include "Messages.h"
#include "NodeTreeHooks.h"

#include <QComboBox>
#include <QSignalBlocker>

QString NodeItemText(int Address) {
    return QStringLiteral("Node ") + NodeNumberText(Address);
}

int NodeItemAddress(const QString& Text) {
    bool ok = false;
    // Three characters after "Node " are parsed: "Node 017" gives 17. "No Network" is no number,
    // so it gives 0, as does anything outside 1..MaxNetworkNodes.
    const int address = Text.mid(5, 3).toInt(&ok);
    return ok && address >= 1 && address <= MaxNetworkNodes ? address : 0;
}

int NodeItemAddress(const QComboBox* List) {
    return List ? NodeItemAddress(List->currentText()) : 0;
}

QStringList ScannedNodeItems() {
    QStringList items;
    // Addresses are walked in rising order, and only those with a nonzero NODE_ID get an entry.
    for (int address = 1; address <= MaxNetworkNodes; ++address)
        if (NetworkNodes[address].NODE_ID)
            items << NodeItemText(address);
    return items;
}

bool FillNodeList(QComboBox* List, int& Preselect) {
    const QSignalBlocker quiet(List);
    const QStringList items = ScannedNodeItems();
    List->clear();
    List->setEnabled(true);
    List->addItems(items);
    // The own node's index replaces the caller's Preselect. Otherwise Preselect keeps its old
    // value and is checked against the new count: a remembered 3 with two entries gives false.
    const auto own = items.indexOf(NodeItemText(DeviceAddress));
    if (own >= 0)
        Preselect = static_cast<int>(own);
    return Preselect >= 0 && Preselect < List->count();
}

void ShowNoNetwork(QComboBox* List) {
    const QSignalBlocker quiet(List);
    List->clear();
    List->addItem(NoNetworkText);
    List->setCurrentIndex(0);
}

namespace {

void FillWhenScanned(const NodeListScan& Window) {
    if (NetworkScanned && Window.fill)
        Window.fill();
}

} // namespace

bool ScanForNodeLists(const NodeListScan& Window) {
    for (QComboBox* list : Window.lockedLists)
        list->setEnabled(false);
    if (Window.scan)
        Window.scan();
    FillWhenScanned(Window);
    for (QComboBox* list : Window.lockedLists)
        list->setEnabled(true);
    return NetworkScanned != 0;
}

bool OfferScanForNodeLists(const QString& Question, bool MayAsk, const NodeListScan& Window) {
    // The question is skipped once the network is scanned, yet the fill still runs. A network
    // scanned elsewhere therefore fills the lists without asking. A "Yes" without a scan callback
    // scans nothing.
    if (!NetworkScanned && MayAsk &&
        ShowMessage(TMsgDlgType::mtConfirmation, Question, mbYesNo) == mrYes && Window.scan)
        Window.scan();
    FillWhenScanned(Window);
    return NetworkScanned != 0;
}
