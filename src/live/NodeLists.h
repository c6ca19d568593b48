#pragma once
// The node lists of the live windows (monitor panel, trend recorder, status
// window): on a network of several devices each list names the nodes the
// last network scan found ("Node 007"), with the device's own node chosen
// first; the address is read back from the chosen entry. A window that opens
// on a network not scanned yet offers the scan before it fills its lists.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;

// The only entry of a node list while there is no scanned network.
inline const QString NoNetworkText = QStringLiteral("No Network");

// "Node " and the address with three digits ("Node 017").
QString NodeItemText(int Address);
// The address in characters 6 to 8 of a node entry; 0 (the broadcast
// address, which no entry names) when they are not a number from 1 to 254
// ("No Network", no entry chosen).
int NodeItemAddress(const QString& Text);
// The address of the list's chosen entry, 0 when it names no node.
int NodeItemAddress(const QComboBox* List);
// The entries of the nodes the last network scan found, lowest first.
QStringList ScannedNodeItems();

// The list, enabled, with the entries of the nodes the last scan found. When
// the device's own node (DeviceAddress) is among them, its entry becomes
// Preselect. Gives whether Preselect names an entry of the list; the window
// decides what a list without it shows. The list's signals stay quiet.
bool FillNodeList(QComboBox* List, int& Preselect);
// The list with "No Network" alone, chosen.
void ShowNoNetwork(QComboBox* List);

// How a window finds the nodes of its network.
struct NodeListScan {
    // The network scan (sets NetworkScanned and NetworkNodes).
    std::function<void()> scan;
    // The window's node lists from the nodes found.
    std::function<void()> fill;
    // Lists disabled while the window's own scan command runs, enabled after.
    QList<QComboBox*> lockedLists;
};

// The window's scan command: the scan, then the lists filled when the network
// is scanned. Gives whether it is.
bool ScanForNodeLists(const NodeListScan& Window);
// A window shown on a network: not scanned yet, the window asks Question
// (Yes/No) when MayAsk and scans on "Yes"; the lists are filled when the
// network is scanned by then. Gives whether it is.
bool OfferScanForNodeLists(const QString& Question, bool MayAsk, const NodeListScan& Window);
