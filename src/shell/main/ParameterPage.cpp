/*
 * Builds the Parameters page and keeps its grid, filter and tree in step. The view shows a filter
 * proxy that wraps the grid model. Every refill goes through Update_Parameter_Table, which fills
 * the model and then sets a group filter itself or hands the search and modified views to
 * Set_Filter_Overview. The tree's selection, the search box, the overview commands and the device
 * builder all end in that call, and MainViewMode, shared with the rest of the shell, records which
 * view is current. Column widths are measured on rebuild and laid out again on every viewport
 * resize.
 */
#include "ParameterPage.h"

#include "DeviceState.h"
#include "Messages.h"
#include "ParameterFilterProxy.h"
#include "ParameterGridModel.h"
#include "ParameterGroupTree.h"
#include "ReportPanel.h"
#include "RowChecks.h"
#include "SearchIt.h"
#include "ShellState.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <vector>

namespace {

// "#" and "_" were the grid filter's wildcards: the search box drops them,
// typed or pasted.
class SearchTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Strips every '#' and '_' and pulls the cursor back by the number removed before it: "a#b_"
    // with the cursor at 3 becomes "ab" with the cursor at 2. The text is always accepted.
    State validate(QString& input, int& pos) const override {
        const int before = static_cast<int>(input.size());
        QString kept;
        int removedBeforeCursor = 0;
        for (int i = 0; i < before; ++i) {
            const QChar c = input[i];
            if (c == QLatin1Char('#') || c == QLatin1Char('_')) {
                if (i < pos)
                    ++removedBeforeCursor;
                continue;
            }
            kept.append(c);
        }
        input = kept;
        pos -= removedBeforeCursor;
        return Acceptable;
    }
};

QIcon pageIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

// Widest text of a column over every row and its caption, in pixels.
int columnTextWidth(const QTableView& view, const ParameterGridModel& model, int column) {
    const QFontMetrics body(view.font());
    const QFontMetrics head(view.horizontalHeader()->font());
    // The caption gets 14 pixels beyond its text. The rows are read from the unfiltered model, so
    // rows the filter hides still count.
    int width = head.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString()) + 14;
    for (int row = 0; row < model.rowCount(); ++row)
        width = std::max(width, body.horizontalAdvance(model.Row(row)[column]));
    return width;
}

} // namespace

TParameterPage::TParameterPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cxTabSheet2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    Splitter = new QSplitter(this);
    Splitter->setObjectName(QStringLiteral("ParameterSplitter"));
    Splitter->setChildrenCollapsible(false);
    ParameterGroupTree = new TParameterGroupTree(Splitter);
    ParameterGroupTree->setMinimumWidth(200);

    auto* right = new QWidget(Splitter);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(6, 0, 0, 0);
    column->setSpacing(6);
    createSearchRow(right);
    createGrid(right);
    createReportSelection(right);
    Splitter->addWidget(ParameterGroupTree);
    Splitter->addWidget(right);
    // The tree keeps its width when the window grows, and the grid side takes all of the extra
    // room, starting from a 250 to 1000 split.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({250, 1000});
    layout->addWidget(Splitter);

    // A change of node enables Edit and refills the grid. A click refills even when the clicked
    // node was already current, a case that emits no change.
    connect(ParameterGroupTree, &QTreeWidget::currentItemChanged, this,
            [this] { ParameterGroupTreeChange(); });
    connect(ParameterGroupTree, &QTreeWidget::itemClicked, this,
            [this] { ParameterGroupTreeClick(); });
}

void TParameterPage::createSearchRow(QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* label = new QLabel(QStringLiteral("Search:"), parent);
    SearchEdit = new QLineEdit(parent);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setValidator(new SearchTextValidator(SearchEdit));
    SearchEdit->setPlaceholderText(QStringLiteral("Number, title, setting or information"));
    SearchEdit->setToolTip(QStringLiteral("Lists the parameters that contain the text"));
    SearchEdit->setMinimumWidth(280);
    // The page watches the box for mouse presses and loss of focus; see eventFilter.
    SearchEdit->installEventFilter(this);
    label->setBuddy(SearchEdit);

    btnSearchDelete = new QToolButton(parent);
    btnSearchDelete->setObjectName(QStringLiteral("btnSearchDelete"));
    // An icon of our own: the style's clear icon goes through the desktop's
    // icon theme, whose first look-up costs a good part of the start-up.
    btnSearchDelete->setIcon(pageIcon("clear"));
    btnSearchDelete->setToolTip(QStringLiteral("Clear the search text"));
    btnSearchDelete->setAutoRaise(true);

    const auto button = [parent](const QString& name, const QString& text, const char* icon,
                                 const QString& hint) {
        auto* b = new QPushButton(pageIcon(icon), text, parent);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setMinimumWidth(92);
        return b;
    };
    PrintButton = button(QStringLiteral("PrintButton"), QStringLiteral("&Print"), "print",
                         QStringLiteral("Print the parameter report"));
    PreviewButton = button(QStringLiteral("PreviewButton"), QStringLiteral("&Preview"), "report",
                           QStringLiteral("Preview the parameter report"));
    Edit_Parameter = button(QStringLiteral("Edit_Parameter"), QStringLiteral("&Edit"), "properties",
                            QStringLiteral("Edit the selected parameter"));
    // The report commands enable "&Print" and "&Preview" once connected;
    // "&Edit" is enabled once a group is chosen.
    PrintButton->setEnabled(false);
    PreviewButton->setEnabled(false);
    Edit_Parameter->setEnabled(false);

    row->addWidget(label);
    row->addWidget(SearchEdit);
    row->addWidget(btnSearchDelete);
    row->addStretch(1);
    row->addWidget(PrintButton);
    row->addWidget(PreviewButton);
    row->addWidget(Edit_Parameter);
    // The parent's layout is the vertical box made in the constructor, so the search row, the grid
    // and the report panel stack in the order of their create calls.
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);

    // Every text change, including the one made by the clear button, switches to the search view.
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { searchEdited(); });
    connect(btnSearchDelete, &QToolButton::clicked, this, [this] { btnSearchDeleteClick(); });
    connect(Edit_Parameter, &QPushButton::clicked, this, [this] { Edit_ParameterClick(); });
}

void TParameterPage::createGrid(QWidget* parent) {
    GridModel = new ParameterGridModel(this);
    GridFilter = new ParameterFilterProxy(this);
    GridFilter->setGridModel(GridModel);

    PRMGRID = new QTableView(parent);
    PRMGRID->setObjectName(QStringLiteral("PRMGRID"));
    PRMGRID->setToolTip(QStringLiteral("Double click to edit parameter"));
    PRMGRID->setModel(GridFilter);
    // No in-place editing: a double click opens the parameter window instead.
    PRMGRID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PRMGRID->setSelectionBehavior(QAbstractItemView::SelectRows);
    PRMGRID->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PRMGRID->setSortingEnabled(false);
    PRMGRID->setWordWrap(false);
    PRMGRID->setAlternatingRowColors(true);
    PRMGRID->setTextElideMode(Qt::ElideRight);
    PRMGRID->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    PRMGRID->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d5dbe1; }"));

    QHeaderView* rows = PRMGRID->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(PRMGRID->fontMetrics().height() + 10);

    QHeaderView* head = PRMGRID->horizontalHeader();
    head->setHighlightSections(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setMinimumSectionSize(40);
    head->setStretchLastSection(false);
    // Columns outside the normal view start hidden; Show_drive_setting_overview shows the
    // comparison columns later.
    for (int c = 0; c < ParameterGridColumnCount; ++c) {
        PRMGRID->setColumnHidden(c, !IsShownParameterGridColumn(c));
        head->setSectionResizeMode(c, QHeaderView::Interactive);
    }
    // Viewport resizes are caught in eventFilter so the spare width is shared again.
    PRMGRID->viewport()->installEventFilter(this);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(PRMGRID, 1);

    connect(PRMGRID, &QTableView::clicked, this,
            [this](const QModelIndex& index) { selectRow(index); });
    // The current row also follows the keyboard, so the arrow keys change the parameter that Edit
    // acts on.
    connect(PRMGRID->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectRow(current); });
    connect(PRMGRID, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { ParameterCellDblClick(index); });
}

void TParameterPage::createReportSelection(QWidget* parent) {
    // The report's panel, hidden until a report command shows a page of it.
    ReportSelection = new TReportPanel(
        QStringLiteral("Click Preview to review parameter print-out."),
        QStringLiteral("Select export format to export parameter overview."), parent);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(ReportSelection);
}

void TParameterPage::fitColumns() {
    // Comparison columns are measured too, even while hidden, so they already have a width when a
    // comparison shows them.
    for (int c = 0; c < ParameterGridColumnCount; ++c) {
        if (!IsShownParameterGridColumn(c) && !IsComparisonParameterGridColumn(c))
            continue;
        // Measured width plus 20 pixels, capped at 380 for the title and 300 for the rest: outside
        // the title, a measured 310 gives min(330, 300) = 300.
        const int limit = c == pgcTitle ? 380 : 300;
        m_ContentWidth[static_cast<std::size_t>(c)] =
            std::min(columnTextWidth(*PRMGRID, *GridModel, c) + 20, limit);
    }
    layoutColumns();
}

void TParameterPage::layoutColumns() {
    // Every column as wide as its texts; the room left over goes to the
    // information columns, which give way first (their texts elide) when the
    // device columns of a comparison need the room.
    QHeaderView* head = PRMGRID->horizontalHeader();
    std::vector<int> infoColumns;
    int fixed = 0;
    int info = 0;
    for (int c = 0; c < ParameterGridColumnCount; ++c) {
        if (PRMGRID->isColumnHidden(c))
            continue;
        const int content = m_ContentWidth[static_cast<std::size_t>(c)];
        if (c == pgcDescription || c == pgcDescription2) {
            infoColumns.push_back(c);
            info += content;
        } else {
            head->resizeSection(c, content);
            fixed += content;
        }
    }
    if (infoColumns.empty())
        return;
    // Each information column gets at least 150 pixels. With two of them the room is at least 300,
    // even when the fixed columns fill the viewport, and the grid then scrolls sideways.
    constexpr int minimumInfoWidth = 150;
    const int room = std::max(PRMGRID->viewport()->width() - fixed,
                              minimumInfoWidth * static_cast<int>(infoColumns.size()));
    int left = room;
    // Each column takes a share of the room in proportion to its text width, but it leaves 150
    // pixels for every later column, and the last column takes what remains. Example: viewport
    // 1000, fixed columns 600, contents 300 and 100. The room is 400, the first column gets
    // min(300, 400 - 150) = 250 and the second gets the remaining 150.
    for (std::size_t i = 0; i < infoColumns.size(); ++i) {
        const int c = infoColumns[i];
        // Widths stay zero until fitColumns has run; the floors of 1 keep the shares and the
        // division defined.
        const int content = std::max(1, m_ContentWidth[static_cast<std::size_t>(c)]);
        const int later = minimumInfoWidth * static_cast<int>(infoColumns.size() - i - 1);
        const int share = std::max(minimumInfoWidth, room * content / std::max(1, info));
        const int width = i + 1 == infoColumns.size() ? left : std::min(share, left - later);
        head->resizeSection(c, width);
        left -= width;
    }
}

// ---------------------------------------------------------------- refills

void TParameterPage::Update_Parameter_Table(int group, int activeCount, int viewMode,
                                            bool rebuild) {
    if (activeCount <= 0)
        return;
    GridModel->Fill(rebuild);
    // Column widths are measured only when the rows were made anew; an in-place refill keeps the
    // widths it has.
    if (rebuild)
        fitColumns();
    if (viewMode == mvmSearch || viewMode == mvmModified) {
        Set_Filter_Overview(1, viewMode);
        return;
    }
    ParameterFilter filter;
    filter.kind = ParameterFilter::Kind::Overview;
    // A negative state, such as NoStateIndex when nothing is selected, becomes 0 and lists every
    // group.
    filter.group = group > 0 ? group : 0;
    // The group filter also carries the factory option and ControlMode, read at the time of the
    // call.
    filter.factoryMode = OptionFactoryMode != 0;
    filter.controlMode = ControlMode;
    GridFilter->SetFilter(filter);
}

void TParameterPage::Set_Filter_Overview(int /*first*/, int mode) {
    ParameterFilter filter;
    filter.factoryMode = OptionFactoryMode != 0;
    filter.controlMode = ControlMode;
    if (mode == mvmModified) {
        filter.kind = ParameterFilter::Kind::Modified;
    } else if (mode == mvmSearch) {
        filter.kind = ParameterFilter::Kind::Search;
        // The search text is taken from the box at this moment; later typing sets a new filter
        // through searchEdited.
        filter.text = SearchEdit->text();
    } else {
        filter.kind = ParameterFilter::Kind::Everything;
    }
    GridFilter->SetFilter(filter);
}

void TParameterPage::Clear_drive_setting_overview() {
    MainViewMode = mvmProgram;
    // The device and conversion columns are hidden and the information columns are laid out again,
    // so they take the freed width.
    for (int c : {pgcDriveSetting, pgcDescription2, pgcConversionParameterNumber,
                  pgcConversionSetting, pgcConversionSettingDescription})
        PRMGRID->setColumnHidden(c, true);
    ReportSelection->hide();
    layoutColumns();
}

void TParameterPage::Show_drive_setting_overview() {
    PRMGRID->setColumnHidden(pgcDriveSetting, false);
    PRMGRID->setColumnHidden(pgcDescription2, false);
    layoutColumns();
}

void TParameterPage::Initialize_parameter_tree() {
    ParameterGroupTree->Initialize();
}

void TParameterPage::RefreshAfterRebuild() {
    // The rows and widths are rebuilt first, using the old selection. Rebuilding the tree then
    // selects its first group, and that change refills the grid in place.
    Update_Parameter_Table(ParameterGroupTree->SelectedStateIndex(), 1, MainViewMode, true);
    Clear_drive_setting_overview();
    Initialize_parameter_tree();
}

void TParameterPage::RefillSelectedGroup() {
    Update_Parameter_Table(ParameterGroupTree->SelectedStateIndex(), 1, MainViewMode, false);
}

// ---------------------------------------------------------------- tree

void TParameterPage::ParameterGroupTreeChange() {
    // Nothing happens until FormsCreated is set, so selections made by Initialize before then do
    // not refill the grid.
    if (!FormsCreated)
        return;
    const int state = ParameterGroupTree->SelectedStateIndex();
    if (state == NoStateIndex)
        return;
    Edit_Parameter->setEnabled(true);
    // The modified node selects the modified view. Any other node, the root included, selects the
    // program view for that node's group, and the root's 0 lists every group.
    MainViewMode = state == ModifiedStateIndex ? mvmModified : mvmProgram;
    Update_Parameter_Table(state, 1, MainViewMode, false);
}

void TParameterPage::ParameterGroupTreeClick() {
    if (!FormsCreated)
        return;
    const int state = ParameterGroupTree->SelectedStateIndex();
    if (state == NoStateIndex)
        return;
    MainViewMode = state == ModifiedStateIndex ? mvmModified : mvmProgram;
    Update_Parameter_Table(state, 1, MainViewMode, false);
}

// ---------------------------------------------------------------- commands

void TParameterPage::MemorySettings1Click() {
    MainViewMode = mvmProgram;
    Clear_drive_setting_overview();
    Update_Parameter_Table(ParameterGroupTree->SelectedStateIndex(), 1, mvmProgram, false);
    // Selecting the first group emits a change only if that group was not already current; the
    // explicit click handler below refills the grid in either case.
    if (QTreeWidgetItem* root = ParameterGroupTree->Root()) {
        if (root->childCount() > 0)
            ParameterGroupTree->setCurrentItem(root->child(0));
        root->setExpanded(true);
    }
    ParameterGroupTreeClick();
    emit showParameterScreenRequested();
}

void TParameterPage::ModifiedParametersClick() {
    QTreeWidgetItem* root = ParameterGroupTree->Root();
    if (!root)
        return;
    // The last child is the modified node, since Initialize appends it after the groups; with no
    // children the root is chosen.
    ParameterGroupTree->setCurrentItem(root->childCount() > 0 ? root->child(root->childCount() - 1)
                                                              : root);
    // Called directly because setCurrentItem emits nothing when the modified node was already
    // current; the call also enables Edit.
    ParameterGroupTreeChange();
    MainViewMode = mvmModified;
    Update_Parameter_Table(ParameterGroupTree->SelectedStateIndex(), 1, mvmModified, false);
    emit showParameterScreenRequested();
}

void TParameterPage::searchClick() {
    TSearchIt* window = SearchIt(this->window());
    window->exec();
    // SearchFound and SearchText are read after the dialog closes.
    if (!SearchFound)
        return;
    {
        // The filter below is set once, not again by the box's change.
        const QSignalBlocker blocker(SearchEdit);
        SearchEdit->setText(SearchText);
    }
    Set_Filter_Overview(1, mvmSearch);
    MainViewMode = mvmSearch;
    emit showParameterScreenRequested();
}

void TParameterPage::btnSearchDeleteClick() {
    // Clearing emits textChanged, so searchEdited runs and sets the search view with empty text.
    SearchEdit->clear();
}

void TParameterPage::searchEdited() {
    SearchText = SearchEdit->text();
    MainViewMode = mvmSearch;
    Set_Filter_Overview(1, mvmSearch);
}

bool TParameterPage::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: the grid's destructor still sends its viewport
    // events, when the grid may no longer be asked for its viewport.
    if (event->type() == QEvent::Resize && PRMGRID && watched == PRMGRID->viewport())
        layoutColumns();
    // A press in the box switches to the search view with the box's current text. Leaving the box
    // refills the grid in place in whatever MainViewMode is current then.
    if (watched == SearchEdit) {
        if (event->type() == QEvent::MouseButtonPress) {
            MainViewMode = mvmSearch;
            Set_Filter_Overview(1, mvmSearch);
        } else if (event->type() == QEvent::FocusOut) {
            RefillSelectedGroup();
        }
    }
    // The base filter returns false, so the page never swallows an event here.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- grid

int TParameterPage::ParameterRowAt(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid())
        return -1;
    // The view's index belongs to the filter proxy, so it is mapped to the model's row before that
    // row's PRMNUM cell is read.
    const QModelIndex source = GridFilter->mapToSource(viewIndex);
    if (!source.isValid())
        return -1;
    bool ok = false;
    const int row = GridModel->Row(source.row())[pgcPRMNUM].toInt(&ok);
    // A cell that is not a number, or holds a number of 0 or less, gives -1.
    return ok && row > 0 ? row : -1;
}

void TParameterPage::selectRow(const QModelIndex& viewIndex) {
    // Rows without a valid PRMNUM store -1, which Edit_ParameterClick reports as no selection.
    SelectedParameterRow = ParameterRowAt(viewIndex);
}

void TParameterPage::ParameterCellDblClick(const QModelIndex& index) {
    const int row = ParameterRowAt(index);
    if (row > 0)
        editParameter(row);
}

void TParameterPage::Edit_ParameterClick() {
    if (SelectedParameterRow <= 0) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("Please select parameter from overview."));
        return;
    }
    editParameter(SelectedParameterRow);
}

void TParameterPage::editParameter(int row) {
    const TRowTable table(ParameterTable);
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return;
    // The checks run in order: the row must exist, be visible under the current access and not be
    // monitor-only. Every failure but the first shows a message, and none of them opens the
    // window.
    if (!IsParameterVisible(table, row)) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("The selected parameter requires factory access."));
        return;
    }
    if (rec->MONITOR_ONLY) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("The selected parameter is read-only and cannot be modified."));
        return;
    }
    // Unless both hooks are set, the edit is dropped without a message.
    if (!parameterWindow.fillControls || !parameterWindow.showModal)
        return;
    // The wait cursor covers only the filling of the controls, not the modal window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    parameterWindow.fillControls(row);
    QApplication::restoreOverrideCursor();
    parameterWindow.showModal();
    // After the window closes, the grid is rewritten in place so edited values show.
    RefillSelectedGroup();
}
