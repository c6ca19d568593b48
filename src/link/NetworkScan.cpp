/*
 * Polls the addresses 1..last one at a time and records every node that answers in NetworkNodes
 * and in the main node tree. Before polling it empties the whole node table and resets the tree.
 * It pumps events before each probe, and it checks the given flag and NetworkScanCancel before and
 * after every probe. The step callbacks report each address and each node found, and a probe given
 * in the steps takes the place of ProbeNode.
 */
#include "NetworkScan.h"

#include "DeviceConversations.h"
#include "NodeTreeHooks.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

const QString RootText = QStringLiteral("KX-ZEN60 Network");

bool Cancelled(const volatile bool* cancel) {
    return (cancel && *cancel) || NetworkScanCancel != 0;
}

} // namespace

int ScanRevision(int revision) {
    // For example, 45 becomes 450 and 1234 becomes 123, while values from 100 to 1000 stay as they
    // are.
    if (revision < 100)
        return revision * 10;
    if (revision > 1000)
        return revision / 10;
    return revision;
}

NetworkScanResult ScanNetworkNodes(int last, const volatile bool* cancel,
                                   const NetworkScanSteps& steps) {
    last = std::clamp(last, 1, MaxNetworkNodes);
    // Every entry is cleared, not only those up to last, so nodes an earlier scan found above the
    // new limit disappear as well.
    for (int i = 1; i <= MaxNetworkNodes; ++i)
        NetworkNodes[i] = STAT_REC{};
    const NodeTreeHooks& tree = MainNodeTreeHooks();
    if (tree.resetTree)
        tree.resetTree(RootText);

    NetworkScanResult result;
    for (int address = 1; address <= last; ++address) {
        // Pumping events lets the window's Cancel click set the flag before the next probe.
        QCoreApplication::processEvents();
        if (Cancelled(cancel)) {
            result.Completed = false;
            break;
        }
        steps.probing(address);
        const auto quintAddress = static_cast<quint8>(address);
        const int answered =
            steps.probe ? steps.probe(quintAddress, cancel) : ProbeNode(quintAddress, cancel);
        if (answered > 0) {
            STAT_REC& node = NetworkNodes[address];
            node.NODE_ID = true;
            // The revision and the model name are read from ProbedRevision and ProbedModelName
            // once the probe has answered.
            node.SREV = ScanRevision(ProbedRevision);
            node.STR1 = ProbedModelName;
            NetworkScanned = 1;
            ++result.Found;

            const QString number = NodeNumberText(address);
            const QString firmware = QStringLiteral("Firmware: ") +
                                     FormatFirmwareNumber(static_cast<quint16>(node.SREV));
            if (tree.addNode)
                tree.addNode(number + QStringLiteral(" : ") + node.STR1,
                             {number + QStringLiteral(": Parameters"),
                              number + QStringLiteral(": Monitor Panel"),
                              number + QStringLiteral(": Trend Recorder"),
                              number + QStringLiteral(": Diagnostics"),
                              number + QStringLiteral(": ") + firmware});
            steps.foundNode(address, node, result.Found);
        }
        // Cancelled during the probe: no further address.
        if (Cancelled(cancel)) {
            result.Completed = false;
            break;
        }
    }
    // The node table was emptied above, so the network counts as scanned only
    // when this scan found a node; an empty scan must not leave an earlier
    // scan's mark behind an empty node choice.
    NetworkScanned = result.Found > 0 ? 1 : 0;
    // The tree's root is expanded only after a scan that polled every address, not after a
    // cancelled one.
    if (result.Completed && tree.expandRoot)
        tree.expandRoot();
    return result;
}
