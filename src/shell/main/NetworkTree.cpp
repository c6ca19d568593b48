#include "NetworkTree.h"

#include "NodeTreeHooks.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>

TNetworkTree::TNetworkTree(QComboBox& combo) : QObject(&combo), m_combo(combo) {
    m_model = new QStandardItemModel(this);
    m_view = new QTreeView;
    m_view->setObjectName(QStringLiteral("NetworkTreeView"));
    m_view->setHeaderHidden(true);
    m_view->setItemsExpandable(true);
    m_combo.setModel(m_model);
    m_combo.setView(m_view); // the combo owns the view from here on
    m_view->viewport()->installEventFilter(this);

    NodeTreeHooks& hooks = MainNodeTreeHooks();
    hooks.resetTree = [this](const QString& rootText) { ResetTree(rootText); };
    hooks.addNode = [this](const QString& nodeText, const QStringList& childTexts) {
        AddNode(nodeText, childTexts);
    };
    hooks.expandRoot = [this] { ExpandRoot(); };
}

TNetworkTree::~TNetworkTree() {
    MainNodeTreeHooks() = NodeTreeHooks{};
}

void TNetworkTree::ResetTree(const QString& rootText) {
    m_model->clear();
    m_selected = false;
    auto* root = new QStandardItem(QIcon(QStringLiteral(":/icons/network.svg")), rootText);
    root->setEditable(false);
    m_model->appendRow(root);
    m_combo.setCurrentIndex(0);
    m_combo.setCurrentText(rootText);
}

void TNetworkTree::AddNode(const QString& nodeText, const QStringList& childTexts) {
    QStandardItem* root = m_model->item(0);
    if (!root)
        return;
    auto* node = new QStandardItem(nodeText);
    node->setEditable(false);
    for (const QString& text : childTexts) {
        auto* child = new QStandardItem(text);
        child->setEditable(false);
        node->appendRow(child);
    }
    root->appendRow(node);
}

void TNetworkTree::ExpandRoot() {
    if (QStandardItem* root = m_model->item(0))
        m_view->expand(root->index());
}

void TNetworkTree::pick(QStandardItem* item) {
    // A combo only picks items of its root level: pick the item under its
    // parent, then show the whole tree again.
    const QModelIndex index = item->index();
    m_combo.setRootModelIndex(index.parent());
    m_combo.setCurrentIndex(index.row());
    m_combo.setRootModelIndex(QModelIndex());
    m_combo.setCurrentText(item->text());
    m_selected = true;
}

bool TNetworkTree::SelectItem(const QString& text) {
    const QList<QStandardItem*> found =
        m_model->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    pick(found.first());
    return true;
}

namespace {

void CollectLines(const QStandardItem* item, int depth, QStringList& lines) {
    lines << QString(depth * 2, QLatin1Char(' ')) + item->text();
    for (int i = 0; i < item->rowCount(); ++i)
        CollectLines(item->child(i), depth + 1, lines);
}

} // namespace

QStringList TNetworkTree::Lines() const {
    QStringList lines;
    for (int i = 0; i < m_model->rowCount(); ++i)
        CollectLines(m_model->item(i), 0, lines);
    return lines;
}

bool TNetworkTree::eventFilter(QObject* watched, QEvent* event) {
    // The event type is checked before the view is asked for its viewport: the
    // view's destructor still sends its viewport events, and by then it is no
    // longer a scroll area whose members may be called.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_view->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        // A press on the expand sign opens or closes a branch and keeps the
        // drop-down open; a press on an item picks it.
        if (index.isValid() && m_view->visualRect(index).contains(mouse->position().toPoint())) {
            pick(m_model->itemFromIndex(index));
            m_combo.hidePopup();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
