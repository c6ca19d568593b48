#pragma once
// TNwT ("Network Tree"): the devices the last network scan found, each with
// its firmware, for viewing or for picking the node to talk to. A press on a
// node item or on its firmware item picks that node's address; "Select node"
// confirms the pick, "Close" leaves without one.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// 1: the tree is shown for a choice (SelectNetworkNode); the windows that only
// show it set 0 first.
extern quint8 NodeTreeReady;
// The address picked in the tree; -1 none.
extern int SelectedNode;

class TNwT : public QDialog, public TAnswerableWindow<TNwT> {
    Q_OBJECT
public:
    explicit TNwT(QWidget* parent = nullptr);

    // Answers the window without showing it: the hook gets the filled window
    // and presses its items and buttons (NETWORKMouseDown, SelectDrive,
    // CloseButton) as the user does. Tests set it; an empty hook restores the
    // modal window.
    using TAnswerableWindow<TNwT>::SetAnswerHook;

    // Fills the tree, then shows it modally. Without an answer hook but with a
    // message hook installed (the tests' safety net) the tree's lines go
    // through ShowMessage with the window's caption and the window is closed
    // as by "Close", so no test can block on it.
    int exec() override;

    // Fills the tree from NetworkNodes; shows "Select node" only for a choice.
    void FormShow();
    // A press on the tree: on a node or firmware item (with a choice asked
    // for) picks its address, anywhere else nothing (-1).
    void NETWORKMouseDown(QTreeWidgetItem* item);
    // Closes with the picked node; without one it asks for a pick and stays.
    void SelectDriveClick();
    // Closes without a node.
    void CANCELSCANClick();

    QTreeWidget* NETWORK = nullptr;
    QPushButton* SelectDrive = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape presses "Select node" when it is shown; the window frame closes
    // as "Close" does.
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
};

// The window once created (created at start, lives to the end).
extern TNwT* NwT;

// Shows the Network Tree for a choice ("Select Network Node"); the picked
// address, or -1 when the window was closed without one.
int SelectNetworkNode();
// Shows the Network Tree for viewing only ("Network Tree", no pick).
void ShowNetworkTree();
