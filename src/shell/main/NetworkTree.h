#pragma once
// The "Network" bar's node tree: the main window's editable combo shows the
// devices of the last network scan as a tree (root "KX-ZEN60 Network", one
// item per node with its Parameters, Monitor Panel, Trend Recorder and
// Diagnostics items). The scan fills it through MainNodeTreeHooks(), which
// this object serves while it lives.

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

class TNetworkTree : public QObject {
    Q_OBJECT
public:
    // Gives the combo a tree model and view and takes over the node tree hooks.
    explicit TNetworkTree(QComboBox& combo);
    // Gives the hooks up (the scan then fills no tree).
    ~TNetworkTree() override;

    void ResetTree(const QString& rootText);
    void AddNode(const QString& nodeText, const QStringList& childTexts);
    void ExpandRoot();

    // Picks the item whose text is given (as a press in the drop-down tree
    // does); false when the tree holds no such item.
    bool SelectItem(const QString& text);
    // An item of the tree was picked since it was last filled.
    bool NodeSelected() const { return m_selected; }
    // The texts of the tree, depth first, each indented by two blanks a level.
    QStringList Lines() const;

    QTreeView* View() const { return m_view; }

private:
    void pick(QStandardItem* item);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QComboBox& m_combo;
    QStandardItemModel* m_model = nullptr;
    QTreeView* m_view = nullptr;
    bool m_selected = false;
};
