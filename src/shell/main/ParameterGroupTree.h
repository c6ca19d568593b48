#pragma once
// TParameterGroupTree (ParameterGroupTree): the tree beside the parameter
// grid. A root for all parameters, one child per parameter group in the order
// of the parameter list, and "Modified" last. Each node carries its state
// index in Qt::UserRole: 0 the root, the group number for a group, 29999 for
// "Modified".

#include <QTreeWidget>

inline constexpr int RootStateIndex = 0;
inline constexpr int ModifiedStateIndex = 29999;
// The state index of no node.
inline constexpr int NoStateIndex = -1;

inline const QString ParameterTreeRootText = QStringLiteral("KX-ZEN60 Parameters");
inline const QString ModifiedGroupText = QStringLiteral("Modified");

// The group names in tree order for the current parameter table.
QStringList ParameterGroupNames();

class TParameterGroupTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TParameterGroupTree(QWidget* parent = nullptr);

    // Rebuilds the nodes from ParameterTable and selects the first group
    // (which reports the change as a user's choice would).
    void Initialize();

    static int StateIndex(const QTreeWidgetItem* item);
    // The state index of the selected node; NoStateIndex when none.
    int SelectedStateIndex() const;
    QTreeWidgetItem* Root() const;
    // The node with that state index, or nullptr.
    QTreeWidgetItem* Node(int stateIndex) const;
    // Every node in order: the root, then its children.
    int NodeCount() const;
};
