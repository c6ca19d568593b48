/*
 * Holds the one set of node-tree hooks and converts between node addresses and the three-digit
 * numbers that open the tree's item texts.
 */
#include "NodeTreeHooks.h"

#include "DeviceState.h"

NodeTreeHooks& MainNodeTreeHooks() {
    static NodeTreeHooks hooks;
    return hooks;
}

int NodeAddressFromText(const QString& text) {
    if (text.size() < 3)
        return -1;
    int address = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        address = address * 10 + (c.unicode() - '0');
    }
    // Leading zeros count, so "012" gives 12, while "000" gives 0 and so -1.
    return address >= 1 && address <= MaxNetworkNodes ? address : -1;
}

QString NodeNumberText(int address) {
    return QStringLiteral("%1").arg(address, 3, 10, QLatin1Char('0'));
}
