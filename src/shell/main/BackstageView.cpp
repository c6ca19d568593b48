/*
 * Builds the backstage view: a fixed blue column of buttons on the left, and a caption over a
 * stack of pages on the right. Open, Save As, Help and About are exclusive tabs, and m_PageOf maps
 * each tab's object name to its page, so SetActiveTab can check the tab, set the caption and show
 * the page in one step. Save, New, Print and Properties are plain buttons with no page. The Open
 * page's third location, Backup, is never selected: both mouse and keys turn it into
 * backupRequested. The Back button and Escape emit closeRequested.
 */
#include "BackstageView.h"

#include "Link.h"
#include "ShellState.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rows of the "Open" page's locations.
constexpr int BackupLocation = 2;

// Makes a bold label at the given point size. Section headings use 13; the window caption uses 20
// and the program name uses 16.
QLabel* heading(const QString& text, QWidget* parent, int size = 13) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSize(size);
    f.setBold(true);
    label->setFont(f);
    return label;
}

// The left-hand list of places on the Open and Save As pages, with a fixed width of 240 and
// 32-pixel icons.
QListWidget* locationList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setIconSize(QSize(32, 32));
    list->setSpacing(2);
    list->setFrameShape(QFrame::NoFrame);
    list->setFixedWidth(240);
    return list;
}

// Makes an underlined 11-point link that carries the given object name, so other code can find it
// by that name.
TLink* pageLink(const QString& name, const QString& text, QWidget* parent) {
    auto* link = new TLink(text, parent);
    link->setObjectName(name);
    QFont f = link->font();
    f.setPointSize(11);
    f.setUnderline(true);
    link->setFont(f);
    return link;
}

// "Browse": the file dialog in any folder. Disabled until its command is
// connected.
QPushButton* browseButton(const QString& name, const QString& icon, QWidget* parent) {
    auto* button =
        new QPushButton(QIcon(QStringLiteral(":/icons/") + icon + QStringLiteral(".svg")),
                        QStringLiteral("Browse"), parent);
    button->setObjectName(name);
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(34);
    button->setEnabled(false);
    return button;
}

} // namespace

TBackstageView::TBackstageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BackstageView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_Column = new QWidget(this);
    m_Column->setObjectName(QStringLiteral("BackstageColumn"));
    m_Column->setAttribute(Qt::WA_StyledBackground);
    m_Column->setFixedWidth(190);
    m_Column->setStyleSheet(QStringLiteral(
        "#BackstageColumn { background: #2b5f94; }"
        "#BackstageColumn QToolButton { color: white; border: none; padding: 8px 14px;"
        " text-align: left; font-size: 11pt; }"
        "#BackstageColumn QToolButton:hover { background: #3d77b3; }"
        "#BackstageColumn QToolButton:checked { background: #1d4670; font-weight: bold; }"
        "#BackstageColumn QToolButton:disabled { color: #9fb5cc; }"
        "#BackstageColumn QFrame[frameShape=\"4\"] { color: #5d89b7; }"));
    // addButton casts m_Column's layout to QVBoxLayout, so this layout must be in place before the
    // first button is added.
    auto* column = new QVBoxLayout(m_Column);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);
    layout->addWidget(m_Column);

    auto* back = new QToolButton(m_Column);
    back->setObjectName(QStringLiteral("BackstageBack"));
    back->setIcon(QIcon(QStringLiteral(":/icons/back.svg")));
    back->setIconSize(QSize(28, 28));
    back->setToolTip(QStringLiteral("Back"));
    // Back is neither a tab nor in the group; it only asks for the view to close.
    connect(back, &QToolButton::clicked, this, &TBackstageView::closeRequested);
    column->addWidget(back);
    column->addSpacing(10);

    // Only one tab can be checked at a time. Buttons left out of the group, such as Save, never
    // take part.
    m_Tabs = new QButtonGroup(this);
    m_Tabs->setExclusive(true);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(36, 24, 36, 24);
    m_Caption = heading(QString(), right, 20);
    m_Caption->setObjectName(QStringLiteral("BackstageCaption"));
    rightLayout->addWidget(m_Caption);
    rightLayout->addSpacing(12);
    m_Pages = new QStackedWidget(right);
    rightLayout->addWidget(m_Pages, 1);
    layout->addWidget(right, 1);

    // The pages are built before the tabs. makeOpenPage creates bvgcLocations, which
    // SetActiveTab("bvtsOpen") reads at the end of this constructor.
    QWidget* openPage = makeOpenPage();
    QWidget* saveAsPage = makeSaveAsPage();
    addTab(QStringLiteral("bvtsOpen"), QStringLiteral("Open"), QStringLiteral("open"));
    m_PageOf.insert(QStringLiteral("bvtsOpen"), openPage);
    // Save is added as a tab for its look, then made uncheckable and removed from the group. It
    // has no entry in m_PageOf, so it only emits saveRequested and never changes the page.
    QToolButton* save =
        addTab(QStringLiteral("bvtsSave"), QStringLiteral("Save"), QStringLiteral("save"));
    save->setCheckable(false);
    m_Tabs->removeButton(save);
    connect(save, &QToolButton::clicked, this, &TBackstageView::saveRequested);
    addTab(QStringLiteral("bvtsSaveAs"), QStringLiteral("Save As"), QStringLiteral("saveas"));
    m_PageOf.insert(QStringLiteral("bvtsSaveAs"), saveAsPage);
    addTab(QStringLiteral("bvtsHelp"), QStringLiteral("Help"), QStringLiteral("help"));
    m_PageOf.insert(QStringLiteral("bvtsHelp"), makeHelpPage());
    addTab(QStringLiteral("bvtsAbout"), QStringLiteral("About"), QStringLiteral("info"));
    m_PageOf.insert(QStringLiteral("bvtsAbout"), makeAboutPage());

    auto* line = new QFrame(m_Column);
    line->setFrameShape(QFrame::HLine);
    column->addSpacing(8);
    column->addWidget(line);
    column->addSpacing(8);
    // These three are plain buttons with no page; they are exposed as members so their commands
    // can be connected from outside.
    NewBtnFileMenu =
        addButton(QStringLiteral("NewBtnFileMenu"), QStringLiteral("New"), QStringLiteral("new"));
    NewBtnFileMenu->setToolTip(QStringLiteral("Start a New Project"));
    dxbtnPrint =
        addButton(QStringLiteral("dxbtnPrint"), QStringLiteral("Print"), QStringLiteral("print"));
    dxbtnProperties = addButton(QStringLiteral("dxbtnProperties"), QStringLiteral("Properties"),
                                QStringLiteral("properties"));
    column->addStretch(1);

    // The stack's order does not matter here, because SetActiveTab selects a page by its widget,
    // not by its index.
    for (QWidget* page : m_PageOf)
        m_Pages->addWidget(page);
    // A tab is found again by its object name, so each tab's name must be the same as its key in
    // m_PageOf.
    connect(m_Tabs, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { SetActiveTab(button->objectName()); });
    SetActiveTab(QStringLiteral("bvtsOpen"));
}

QToolButton* TBackstageView::addTab(const QString& name, const QString& caption,
                                    const QString& icon) {
    QToolButton* button = addButton(name, caption, icon);
    button->setCheckable(true);
    m_Tabs->addButton(button);
    return button;
}

// Every button is a child of m_Column and is appended to its layout, so the order of the calls
// sets the order from top to bottom.
QToolButton* TBackstageView::addButton(const QString& name, const QString& caption,
                                       const QString& icon) {
    auto* button = new QToolButton(m_Column);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(QIcon(QStringLiteral(":/icons/") + icon + QStringLiteral(".svg")));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::TabFocus);
    static_cast<QVBoxLayout*>(m_Column->layout())->addWidget(button);
    return button;
}

// findChild searches m_Column's children by object name. It also finds the plain buttons, and
// returns null for an unknown name.
QToolButton* TBackstageView::Tab(const QString& name) const {
    return m_Column->findChild<QToolButton*>(name);
}

// Returns an empty string when no tab is checked. Save is never reported because it is outside the
// group.
QString TBackstageView::ActiveTab() const {
    QAbstractButton* checked = m_Tabs->checkedButton();
    return checked ? checked->objectName() : QString();
}

// Needs both a page and a tab. An unknown name, or bvtsSave (which has no page), changes nothing.
void TBackstageView::SetActiveTab(const QString& name) {
    QWidget* page = m_PageOf.value(name);
    QToolButton* tab = Tab(name);
    if (!page || !tab)
        return;
    tab->setChecked(true);
    m_Caption->setText(tab->text());
    m_Pages->setCurrentWidget(page);
    // Returning to Open shows the pane of the current location again, using row 0 when nothing is
    // selected.
    if (name == QLatin1String("bvtsOpen"))
        showLocation(bvgcLocations->currentRow() < 0 ? 0 : bvgcLocations->currentRow());
}

void TBackstageView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The location rows are 0 Recent Projects, 1 Computer and 2 Backup; BackupLocation must stay equal
// to the Backup row. Pane 0 of m_OpenPane holds the recent documents; pane 1 holds the recent
// folders and Browse.
QWidget* TBackstageView::makeOpenPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("OpenPage"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    bvgcLocations = locationList(QStringLiteral("bvgcLocations"), page);
    new QListWidgetItem(QIcon(QStringLiteral(":/icons/recent.svg")),
                        QStringLiteral("Recent Projects"), bvgcLocations);
    new QListWidgetItem(QIcon(QStringLiteral(":/icons/computer.svg")), QStringLiteral("Computer"),
                        bvgcLocations);
    new QListWidgetItem(QIcon(QStringLiteral(":/icons/backup.svg")), QStringLiteral("Backup"),
                        bvgcLocations);
    layout->addWidget(bvgcLocations);

    m_OpenPane = new QStackedWidget(page);
    auto* recent = new QWidget(m_OpenPane);
    auto* recentLayout = new QVBoxLayout(recent);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->addWidget(heading(QStringLiteral("Recent Projects"), recent));
    bvgcRecentDocuments = new QListWidget(recent);
    bvgcRecentDocuments->setObjectName(QStringLiteral("bvgcRecentDocuments"));
    recentLayout->addWidget(bvgcRecentDocuments, 1);
    m_OpenPane->addWidget(recent);

    auto* folders = new QWidget(m_OpenPane);
    auto* foldersLayout = new QVBoxLayout(folders);
    foldersLayout->setContentsMargins(0, 0, 0, 0);
    foldersLayout->addWidget(heading(QStringLiteral("Recent Folders"), folders));
    bvgcRecentPaths = new QListWidget(folders);
    bvgcRecentPaths->setObjectName(QStringLiteral("bvgcRecentPaths"));
    foldersLayout->addWidget(bvgcRecentPaths, 1);
    OpenBrowse = browseButton(QStringLiteral("OpenBrowse"), QStringLiteral("open"), folders);
    foldersLayout->addWidget(OpenBrowse, 0, Qt::AlignLeft);
    m_OpenPane->addWidget(folders);
    layout->addWidget(m_OpenPane, 1);

    // Connected before setCurrentRow(0). The change from row −1 to row 0 then runs showLocation,
    // which records location 0 and shows the recent-documents pane.
    connect(bvgcLocations, &QListWidget::currentRowChanged, this, &TBackstageView::showLocation);
    // Filtering the viewport lets mouse clicks on Backup be taken before the list can select that
    // row.
    bvgcLocations->viewport()->installEventFilter(this);
    bvgcLocations->setCurrentRow(0);
    return page;
}

void TBackstageView::showLocation(int row) {
    if (row == BackupLocation) {
        // "Backup" is a command, not a place: the location checked and its
        // pane stay. Reached by the keys; asked once the key was handled.
        const QSignalBlocker block(bvgcLocations);
        // With signals blocked, moving back does not re-enter showLocation. For example, pressing
        // Down while on Computer (row 1) reaches row 2 and is returned to row 1.
        bvgcLocations->setCurrentRow(m_ShownLocation);
        // Sending the signal on a zero-delay timer lets the key event finish before the backup
        // command runs.
        QTimer::singleShot(0, this, &TBackstageView::backupRequested);
        return;
    }
    // Row −1 counts as row 0. Row 0 shows the recent-documents pane, and every other row shows the
    // folders pane. The check on m_OpenPane covers a call made before the pane exists.
    m_ShownLocation = row < 0 ? 0 : row;
    if (m_OpenPane)
        m_OpenPane->setCurrentIndex(m_ShownLocation == 0 ? 0 : 1);
}

bool TBackstageView::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: the list's destructor still sends its viewport
    // events, when the list may no longer be asked for its viewport.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    // Mouse events on any other watched object go to the base class unchanged.
    if (watched != bvgcLocations->viewport())
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The mouse position is in the viewport's coordinates, which is what itemAt expects.
    QListWidgetItem* item = bvgcLocations->itemAt(mouse->position().toPoint());
    // A click on empty space or on any row other than Backup is left to the list to handle as
    // usual.
    if (!item || bvgcLocations->row(item) != BackupLocation)
        return false;
    // The click on "Backup" runs its command and checks nothing.
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        emit backupRequested();
    // Every press, release and double-click on Backup is consumed, so the list never selects that
    // row. Only a left-button release sends the command.
    return true;
}

// Save As has a single location, Computer, selected from the start. Nothing here switches panes;
// its Browse button stays disabled until its command is connected.
QWidget* TBackstageView::makeSaveAsPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("SaveAsPage"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    SaveAsLocations = locationList(QStringLiteral("SaveAsLocations"), page);
    new QListWidgetItem(QIcon(QStringLiteral(":/icons/computer.svg")), QStringLiteral("Computer"),
                        SaveAsLocations);
    SaveAsLocations->setCurrentRow(0);
    layout->addWidget(SaveAsLocations);
    auto* folders = new QWidget(page);
    auto* foldersLayout = new QVBoxLayout(folders);
    foldersLayout->setContentsMargins(0, 0, 0, 0);
    foldersLayout->addWidget(heading(QStringLiteral("Recent Folders"), folders));
    SaveAsRecentPaths = new QListWidget(folders);
    SaveAsRecentPaths->setObjectName(QStringLiteral("SaveAsRecentPaths"));
    foldersLayout->addWidget(SaveAsRecentPaths, 1);
    SaveAsBrowse = browseButton(QStringLiteral("SaveAsBrowse"), QStringLiteral("saveas"), folders);
    foldersLayout->addWidget(SaveAsBrowse, 0, Qt::AlignLeft);
    layout->addWidget(folders, 1);
    return page;
}

QWidget* TBackstageView::makeHelpPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("HelpPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(heading(QStringLiteral("Support"), page));
    ProgramHelpLink =
        pageLink(QStringLiteral("ProgramHelpLink"), QStringLiteral("Program Help"), page);
    ProductDocumentationLink = pageLink(QStringLiteral("ProductDocumentationLink"),
                                        QStringLiteral("Product Documentation"), page);
    DocumentationLink =
        pageLink(QStringLiteral("DocumentationLink"), QStringLiteral("Documentation"), page);
    CheckForUpdateLink =
        pageLink(QStringLiteral("CheckForUpdateLink"), QStringLiteral("Check for Update"), page);
    // Only this link is given an address here; the other four are created with text alone.
    VPLink03 = pageLink(QStringLiteral("VPLink03"), QStringLiteral("Visit us on the web"), page);
    VPLink03->SetURL(MakerWebAddress);
    for (TLink* link : {ProgramHelpLink, ProductDocumentationLink, DocumentationLink,
                        CheckForUpdateLink, VPLink03})
        layout->addWidget(link, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

QWidget* TBackstageView::makeAboutPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("AboutPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    lblProgramName = heading(ProgramTitle, page, 16);
    lblProgramName->setObjectName(QStringLiteral("lblProgramName"));
    lblVersion01 = new QLabel(ProgramVersion, page);
    lblVersion01->setObjectName(QStringLiteral("lblVersion01"));
    lblMakers = new QLabel(MakersLine, page);
    lblMakers->setObjectName(QStringLiteral("lblMakers"));
    // The link is created with no text.
    UrlLink = pageLink(QStringLiteral("UrlLink"), QString(), page);
    layout->addWidget(lblProgramName);
    layout->addWidget(lblVersion01);
    layout->addWidget(lblMakers);
    layout->addWidget(UrlLink, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}
