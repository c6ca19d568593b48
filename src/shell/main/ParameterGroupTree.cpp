/*
 * Builds the group tree from the parameter table and maps between its nodes and integer state
 * indices. ParameterGroupNames walks the table once to list the group names. Initialize makes
 * those names the children of a single root, numbered 1 upward in that order, appends the modified
 * node last and selects the first group. StateIndex reads the number stored on a node;
 * SelectedStateIndex, Node and NodeCount look only at the root and its direct children.
 */
#include "ParameterGroupTree.h"

#include "DeviceState.h"
#include "DisplayRows.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// The group code of each row: Menu and Menu_Sub.
QString groupCode(const PRM_REC& rec) {
    return QString(rec.Menu) + QString(rec.Menu_Sub);
}

QIcon treeIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QTreeWidgetItem* makeNode(const QString& text, int stateIndex, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, stateIndex);
    item->setIcon(0, icon);
    return item;
}

} // namespace

QStringList ParameterGroupNames() {
    QStringList names;
    // A new name is taken each time a row's code differs from the row before, so each group must
    // lie in one contiguous run. A code that comes back after another group gets a second name.
    // Rows without a record are skipped and do not break a run.
    QString previous = QStringLiteral("XX");
    // Rows are numbered from 1 up to and including ParameterCount.
    for (int row = 1; row <= ParameterCount; ++row) {
        const PRM_REC* rec = ParameterTable[static_cast<std::size_t>(row)].get();
        if (!rec)
            continue;
        const QString code = groupCode(*rec);
        if (code != previous) {
            previous = code;
            names << GetGroupName(code);
        }
    }
    return names;
}

TParameterGroupTree::TParameterGroupTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("ParameterGroupTree"));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    setIconSize(QSize(18, 18));
    setIndentation(16);
    setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 2px; }"));
}

void TParameterGroupTree::Initialize() {
    QTreeWidgetItem* root = nullptr;
    {
        // The nodes come and go silently; only the final choice is reported.
        const QSignalBlocker blocker(this);
        clear();
        root = makeNode(ParameterTreeRootText, RootStateIndex, treeIcon("parameters"));
        addTopLevelItem(root);
        const QStringList names = ParameterGroupNames();
        const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
        for (int i = 0; i < names.size(); ++i)
            root->addChild(makeNode(names[i], i + 1, groupIcon));
        root->addChild(makeNode(ModifiedGroupText, ModifiedStateIndex, treeIcon("modified")));
    }
    QCoreApplication::processEvents();
    // This selection is made after the blocker is gone, so it emits currentItemChanged, which the
    // parameter page treats as a group choice and answers by refilling its grid.
    if (root->childCount() > 0)
        setCurrentItem(root->child(0));
    root->setExpanded(true);
}

int TParameterGroupTree::StateIndex(const QTreeWidgetItem* item) {
    if (!item)
        return NoStateIndex;
    bool ok = false;
    const int index = item->data(0, Qt::UserRole).toInt(&ok);
    // A node without a number in Qt::UserRole counts as no node.
    return ok ? index : NoStateIndex;
}

int TParameterGroupTree::SelectedStateIndex() const {
    return StateIndex(currentItem());
}

QTreeWidgetItem* TParameterGroupTree::Root() const {
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

QTreeWidgetItem* TParameterGroupTree::Node(int stateIndex) const {
    QTreeWidgetItem* root = Root();
    if (!root)
        return nullptr;
    if (StateIndex(root) == stateIndex)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (StateIndex(root->child(i)) == stateIndex)
            return root->child(i);
    return nullptr;
}

int TParameterGroupTree::NodeCount() const {
    const QTreeWidgetItem* root = Root();
    return root ? 1 + root->childCount() : 0;
}
