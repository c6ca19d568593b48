#pragma once
// The main window's node tree (the tree combo of its "Network" bar), seen from
// the network scan. The scan empties it, adds the nodes as they answer and
// expands the root; the main window fills these hooks when it is created.
// Until then every call does nothing, so the scan runs without a main window.

#include <QString>
#include <QStringList>
#include <functional>

struct NodeTreeHooks {
    // Empties the tree and adds its root item with the text given, shown with
    // the program's network picture (image index 10 of the main window's list).
    std::function<void(const QString& rootText)> resetTree;
    // Adds a node item under the root, with its children in the order given.
    std::function<void(const QString& nodeText, const QStringList& childTexts)> addNode;
    // Expands the root item.
    std::function<void()> expandRoot;
};

// The one instance the main window fills.
NodeTreeHooks& MainNodeTreeHooks();

// The address a node text names: its first three characters ("012 : KX-ZEN60",
// "012: Trend Recorder"), or -1 when they are no address 1..254.
int NodeAddressFromText(const QString& text);
// The address written as three digits with leading zeros ("007").
QString NodeNumberText(int address);
