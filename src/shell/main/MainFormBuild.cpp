// Building the main window's widgets: commands, ribbon, network bar, pages and
// status strip.

#include "BackstageView.h"
#include "CommandGroup.h"
#include "Commands.h"
#include "DeviceState.h"
#include "Lamp.h"
#include "Link.h"
#include "MainForm.h"
#include "ParameterGroupTree.h"
#include "ParameterPage.h"
#include "StatusPanel.h"
#include "VisualSetupPage.h"
#include "WelcomePage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Icons come from the resources registered by InitShellResources: "search" gives
// ":/icons/search.svg".
QIcon commandIcon(const QString& name) {
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

} // namespace

void TMainForm::createCommands() {
    // One action per table entry, owned by the window. Entries must have distinct names: a
    // repeated name replaces the earlier action in m_Commands, and Command() can no longer reach
    // that action.
    for (const CommandDef& def : CommandTable()) {
        auto* action = new QAction(this);
        action->setObjectName(def.name);
        const QString caption = ExpandDeviceName(def.caption);
        action->setText(caption);
        QString hint = ExpandDeviceName(def.hint);
        if (hint.isEmpty())
            hint = QString(caption).remove(QLatin1Char('&'));
        // The hint shows as a tool tip, never in the status strip, whose
        // panels stay in view.
        action->setToolTip(hint);
        if (!def.icon.isEmpty())
            action->setIcon(commandIcon(def.icon));
        // PortableText parses the shortcut text the same way on every platform.
        if (!def.shortcut.isEmpty())
            action->setShortcut(QKeySequence(def.shortcut, QKeySequence::PortableText));
        // WindowShortcut lets the shortcut work anywhere in this window, not only where the action
        // is shown.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(def.checkable);
        action->setVisible(!def.hidden);
        // Every command belongs to the window, so its shortcut works from any
        // tab, and commands on no bar ("Exit", ...) are reachable.
        addAction(action);
        m_Commands.insert(def.name, action);
    }
}

void TMainForm::createRibbon() {
    RibbonMenu = new QTabWidget(this);
    RibbonMenu->setObjectName(QStringLiteral("RibbonMenu"));
    RibbonMenu->setDocumentMode(true);
    // With no focus on the ribbon or its tab bar, clicking a tab leaves keyboard focus in the page
    // below.
    RibbonMenu->setFocusPolicy(Qt::NoFocus);
    RibbonMenu->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Fixed vertically, so the ribbon never takes height from the pages when the window grows.
    RibbonMenu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // On the tab bar alone: a style sheet on the ribbon would style, and slow
    // the making of, every page and button below it.
    RibbonMenu->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 5px 16px; font-weight: 600; }"
                       "QTabBar::tab:selected { color: #1d4670; }"));

    FileButton = new QToolButton(RibbonMenu);
    FileButton->setObjectName(QStringLiteral("FILE"));
    FileButton->setText(QStringLiteral("FILE"));
    FileButton->setToolTip(QStringLiteral("Open, save, help and program properties"));
    FileButton->setCheckable(true);
    FileButton->setFocusPolicy(Qt::NoFocus);
    FileButton->setStyleSheet(QStringLiteral(
        "QToolButton { background: #2b5f94; color: white; font-weight: bold; border: none;"
        " padding: 5px 20px; margin: 0 6px 0 0; }"
        "QToolButton:hover { background: #3d77b3; }"
        "QToolButton:checked { background: #1d4670; }"));
    RibbonMenu->setCornerWidget(FileButton, Qt::TopLeftCorner);

    QuickAccess = new QToolBar(RibbonMenu);
    QuickAccess->setObjectName(QStringLiteral("QuickAccess"));
    QuickAccess->setIconSize(QSize(18, 18));
    QuickAccess->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each quick-access name must exist among the created commands.
    for (const QString& name : QuickAccessCommands())
        QuickAccess->addAction(Command(name));
    RibbonMenu->setCornerWidget(QuickAccess, Qt::TopRightCorner);

    // Command groups find their actions by name through this lookup.
    const auto lookup = [this](const QString& name) { return Command(name); };
    for (const RibbonTabDef& tab : RibbonTable()) {
        auto* page = new QWidget(RibbonMenu);
        page->setObjectName(tab.name);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 4, 4, 2);
        row->setSpacing(2);
        // A sunken line goes between neighbouring groups, never before the first.
        bool first = true;
        for (const RibbonGroupDef& group : tab.groups) {
            if (!first) {
                auto* line = new QFrame(page);
                line->setFrameShape(QFrame::VLine);
                line->setFrameShadow(QFrame::Sunken);
                row->addWidget(line);
            }
            first = false;
            row->addWidget(new CommandGroup(group, lookup, page));
        }
        row->addStretch(1);
        const int index = RibbonMenu->addTab(page, tab.caption);
        // Hidden tabs are still added, so code can find them by objectName, as the constructor
        // does for "TabWarranty".
        RibbonMenu->setTabVisible(index, tab.visible);
    }
    // Fixed once all tabs exist, at the hint that covers them, so switching tabs never changes the
    // ribbon's height.
    RibbonMenu->setFixedHeight(RibbonMenu->sizeHint().height());
}

void TMainForm::createNetworkBar() {
    NetworkBar = new QToolBar(QStringLiteral("Network"), this);
    NetworkBar->setObjectName(QStringLiteral("NetworkBar"));
    NetworkBar->setMovable(false);
    NetworkBar->setIconSize(QSize(16, 16));
    NetworkBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Network = new QComboBox(NetworkBar);
    Network->setObjectName(QStringLiteral("Network"));
    Network->setFixedWidth(400);
    // Editable with a read-only line edit, so setCurrentText can show a text that is not in the
    // list while the user cannot type.
    Network->setEditable(true);
    Network->lineEdit()->setReadOnly(true);
    NetworkBar->addWidget(Network);
    NetworkBar->addAction(Command(QStringLiteral("GoNetwork")));
    NetworkBar->addSeparator();
    NetworkBar->addAction(Command(QStringLiteral("ScanNetwork")));
    // FormShow shows the bar for a multi-drop link.
    NetworkBar->hide();
}

// The order sets the page indices 0 to 3. The Visual page (cxTabSheet4) is index 2 and the Help
// page (cxTabSheet3) is index 3, so the names' numbers do not match the indices.
void TMainForm::createPages() {
    MainPageControl = new QStackedWidget(this);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    WelcomePage = new TWelcomePage(MainPageControl);
    MainPageControl->addWidget(WelcomePage);
    cxTabSheet2 = createParametersPage();
    MainPageControl->addWidget(cxTabSheet2);
    cxTabSheet4 = createVisualPage();
    MainPageControl->addWidget(cxTabSheet4);
    cxTabSheet3 = createHelpPage();
    MainPageControl->addWidget(cxTabSheet3);

    BackstageView = new TBackstageView(this);

    // Index 0 holds the main pages and index 1 the backstage; ShowBackstage and BackstageShown
    // depend on this order.
    RootStack = new QStackedWidget(this);
    RootStack->setObjectName(QStringLiteral("RootStack"));
    RootStack->addWidget(MainPageControl);
    RootStack->addWidget(BackstageView);
}

TParameterPage* TMainForm::createParametersPage() {
    auto* page = new TParameterPage(MainPageControl);
    // The page's tree and grid are kept on the window too, so window code reaches them directly.
    ParameterGroupTree = page->ParameterGroupTree;
    PRMGRID = page->PRMGRID;
    return page;
}

TVisualSetupPage* TMainForm::createVisualPage() {
    auto* page = new TVisualSetupPage(MainPageControl);
    // A terminal's button lists its parameters: the search box gets the text
    // (which filters the grid), then the Parameters page shows.
    connect(page, &TVisualSetupPage::searchRequested, this, [this](const QString& text) {
        // Setting the text filters the grid before the page is shown.
        cxTabSheet2->SearchEdit->setText(text);
        MainViewMode = 0;
        ShowParameterScreen();
    });
    // The grid shows what the parameter window saved.
    connect(page, &TVisualSetupPage::parameterEdited, this,
            [this] { cxTabSheet2->RefillSelectedGroup(); });
    return page;
}

QWidget* TMainForm::createHelpPage() {
    auto* page = new QWidget(MainPageControl);
    page->setObjectName(QStringLiteral("cxTabSheet3"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(48, 32, 48, 32);
    auto* title = new QLabel(QStringLiteral("Help and Documentation"), page);
    QFont f = title->font();
    f.setPointSize(18);
    f.setBold(true);
    title->setFont(f);
    outer->addWidget(title);
    outer->addSpacing(20);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(18);
    struct Entry {
        const char* name;
        const char* text;
        const char* icon;
        const char* note;
    };
    // The names must match those connectCommands looks up. Link11 to Link13 open ExternalDocuments
    // entries 0 to 2 in this order.
    static const Entry entries[] = {
        {"Link1", "Program Help", "helpcontents", "How to use this program"},
        {"Link11", "KX-ZEN60 Brochure", "pdf", "Features and ordering information (PDF)"},
        {"Link12", "KX-ZEN60 Quick Start Guide", "pdf", "Wiring and first start-up (PDF)"},
        {"Link13", "KX-ZEN60 User Manual", "pdf", "The complete reference of the device (PDF)"},
        {"Link2", "Check for Update", "update", "Look for a newer version of this program"},
    };
    int row = 0;
    for (const Entry& e : entries) {
        auto* icon = new QLabel(page);
        icon->setPixmap(commandIcon(QString::fromLatin1(e.icon)).pixmap(32, 32));
        auto* link = new TLink(QString::fromLatin1(e.text), page);
        link->setObjectName(QString::fromLatin1(e.name));
        QFont lf = link->font();
        lf.setPointSize(12);
        link->setFont(lf);
        auto* note = new QLabel(QString::fromLatin1(e.note), page);
        QPalette np = note->palette();
        np.setColor(QPalette::WindowText, QColor(93, 109, 126));
        note->setPalette(np);
        // Each entry takes two grid rows, with the icon spanning both: the third entry uses rows 4
        // and 5.
        grid->addWidget(icon, row, 0, 2, 1, Qt::AlignTop);
        grid->addWidget(link, row, 1, Qt::AlignLeft);
        grid->addWidget(note, row + 1, 1, Qt::AlignLeft | Qt::AlignTop);
        row += 2;
    }
    // The empty stretching column 2 keeps the icons and links packed to the left.
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addSpacing(24);

    auto* welcome = new QToolButton(page);
    welcome->setObjectName(QStringLiteral("GotoWelcome"));
    welcome->setText(QStringLiteral("Goto Welcome Menu"));
    welcome->setIcon(commandIcon(QStringLiteral("welcome")));
    welcome->setIconSize(QSize(32, 32));
    welcome->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    welcome->setAutoRaise(true);
    outer->addWidget(welcome, 0, Qt::AlignLeft);
    outer->addStretch(1);

    auto* pdfLink = new TLink(QString(), page);
    pdfLink->setObjectName(QStringLiteral("PDFLINK"));
    pdfLink->SetHoverColor(Qt::black);
    pdfLink->hide();
    return page;
}

void TMainForm::createStatusStrip() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar { padding: 2px 0; }"
                                      " QStatusBar::item { border: none; margin: 0 2px; }"));
    // Every panel is a window child with a name, a tool tip, a minimum width and a margin.
    const auto panel = [this](const QString& name, const QString& hint, int width) {
        auto* p = new TStatusPanel(this);
        p->setObjectName(name);
        p->setToolTip(hint);
        p->setMinimumWidth(width);
        p->setMargin(3);
        return p;
    };
    StatusPanel1 = panel(QStringLiteral("StatusPanel1"),
                         QStringLiteral("Serial communication status, click here to change"), 170);
    // No fixed hint: UpdateStatusPanels sets the tool tip from the current model.
    StatusPanel2 = panel(QStringLiteral("StatusPanel2"), QString(), 110);
    StatusPanel3 = panel(QStringLiteral("StatusPanel3"),
                         QStringLiteral("Software version selected, click here to change"), 140);
    STATUSPANEL4 =
        panel(QStringLiteral("STATUSPANEL4"), QStringLiteral("Click here to update software"), 120);
    STATUSPANEL4->setText(QStringLiteral("Update Available"));
    STATUSPANEL4->setStyleSheet(QStringLiteral("color: #b35c00; font-weight: bold;"));
    // Hidden until SetUpdateAvailable shows it; FormShow hides it again before the automatic
    // check.
    STATUSPANEL4->hide();
    for (TStatusPanel* p : {StatusPanel1, StatusPanel2, StatusPanel3, STATUSPANEL4}) {
        p->setCursor(Qt::PointingHandCursor);
        // Added as normal items, which a temporary status message would cover; event() drops
        // status tips for this reason.
        bar->addWidget(p);
    }

    const auto lamp = [this](const QString& name, const QString& hint, const QColor& color) {
        auto* l = new TLamp(color, this);
        l->setObjectName(name);
        l->setToolTip(hint);
        l->hide();
        return l;
    };
    HEARTBEAT =
        lamp(QStringLiteral("HEARTBEAT"), QStringLiteral("Serial Heartbeat"), QColor(46, 184, 76));
    ilrAlrm = lamp(QStringLiteral("ilrAlrm"), QStringLiteral("Last Alarm"), QColor(240, 170, 40));
    ilrTrip = lamp(QStringLiteral("ilrTrip"), QStringLiteral("Last Trip"), QColor(220, 60, 50));
    // Permanent widgets sit on the right and stay visible even during a temporary message.
    for (TLamp* l : {HEARTBEAT, ilrAlrm, ilrTrip})
        bar->addPermanentWidget(l);

    SearchPicture = new QToolButton(this);
    SearchPicture->setObjectName(QStringLiteral("SearchPicture"));
    SearchPicture->setIcon(commandIcon(QStringLiteral("search")));
    SearchPicture->setToolTip(QStringLiteral("Search for parameter(s)"));
    SearchPicture->setAutoRaise(true);
    SearchPicture->setFocusPolicy(Qt::NoFocus);
    // The initial state is copied here; connectCommands keeps it following the action.
    SearchPicture->setEnabled(Command(QStringLiteral("search"))->isEnabled());
    bar->addPermanentWidget(SearchPicture);
}
