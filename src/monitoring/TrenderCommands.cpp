// The trend recorder's help, its colour commands, minimising with the
// program, its status bar and the size it opens at.

#include "Lamp.h"
#include "TrendChartDisplay.h"
#include "Trender.h"
#include "TrenderPlayback.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

const QString HelpTopic = QStringLiteral("Trend_Recorder");

// Room left for the window's title bar and borders while the desktop has
// not told their size yet.
constexpr int FrameReserveWidth = 8;
constexpr int FrameReserveHeight = 36;

// The size the window prefers when the screen has room for it.
constexpr int PreferredWidth = 1000;
constexpr int PreferredHeight = 700;

} // namespace

void TTrender::buildExtraControls(QMenuBar* menu, QMenu* edit) {
    SignalColors1 = edit->addAction(QStringLiteral("Signal Colors"));
    SignalColors1->setObjectName(QStringLiteral("SignalColors1"));
    connect(SignalColors1, &QAction::triggered, this, [this] { SetSignalColorsClick(); });
    QMenu* help = menu->addMenu(QStringLiteral("&Help"));
    Help2 = help->addAction(QStringLiteral("Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    connect(Help2, &QAction::triggered, this, [this] { HELPClick(); });

    // The second "Change signal colors", at the end of the chart's mode
    // buttons above the signals.
    BitBtn3 = new QPushButton(QStringLiteral("Change signal colors"), OSC1->parentWidget());
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { SetSignalColorsClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HELPClick(); });
}

void TTrender::layoutStatusBar() {
    QWidget* page = OSC1->parentWidget();
    // The mode buttons' row (the chart display's) ends with the colours.
    for (QBoxLayout* row : page->findChildren<QBoxLayout*>())
        if (row->indexOf(Display->bibMeasMode) >= 0) {
            row->addWidget(BitBtn3);
            break;
        }
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    StatusPanel1 = new QLabel(page);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(
        StatusPanel1->fontMetrics().horizontalAdvance(QStringLiteral("OFFLINE")) + 8);
    TRGLED = new TLamp(QColor(255, 190, 0), page);
    TRGLED->setObjectName(QStringLiteral("TRGLED"));
    TRGLED->setToolTip(QStringLiteral("Waiting for trigger"));
    Timedisplay = new QLabel(QStringLiteral("-"), page);
    Timedisplay->setObjectName(QStringLiteral("Timedisplay"));
    // The long status texts are cut rather than widen the window; the whole
    // text stays in the tooltip.
    QLabel* status = Playback->StatusPanel2;
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->setMinimumWidth(0);
    connect(Playback->Timer2, &QTimer::timeout, status,
            [status] { status->setToolTip(status->text()); });
    bar->addWidget(StatusPanel1);
    bar->addWidget(status, 1);
    bar->addWidget(new QLabel(QStringLiteral("Rec."), page));
    bar->addWidget(Playback->RECORDLED);
    bar->addWidget(new QLabel(QStringLiteral("Trigger"), page));
    bar->addWidget(TRGLED);
    bar->addWidget(Playback->Datedisplay);
    bar->addWidget(Timedisplay);
    bar->addWidget(Playback->Timelabel);
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->addLayout(bar);
}

void TTrender::HELPClick() {
    if (hooks.showHelp)
        hooks.showHelp(HelpTopic);
}

void TTrender::SetSignalColorsClick() {
    Display->SetSignalColorsClick();
}

void TTrender::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_blnMinimizeHandling)
        return;
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    m_blnMinimizeHandling = true;
    if (isMinimized() && !(old & Qt::WindowMinimized))
        HandleMinimizeRestore(this, ScMinimize);
    else if (!isMinimized() && (old & Qt::WindowMinimized))
        HandleMinimizeRestore(this, ScRestore);
    m_blnMinimizeHandling = false;
}

void TTrender::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_blnSized || event->spontaneous())
        return;
    m_blnSized = true;
    const QScreen* s = screen();
    if (s && s->availableGeometry().isValid())
        FitToScreen(s->availableGeometry());
}

void TTrender::FitToScreen(const QRect& available) {
    // The frame the desktop adds, or room for one while it is not known.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty())
        frame = QSize(FrameReserveWidth, FrameReserveHeight);
    const QSize room = available.size() - frame;
    resize(QSize(PreferredWidth, PreferredHeight).boundedTo(room).expandedTo(minimumSizeHint()));
    // The whole window on the available area, its title bar first (the
    // position of a window is that of its frame).
    const QSize outer = size() + frame;
    const int x = std::clamp(pos().x(), available.left(),
                             std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(pos().y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    move(x, y);
}
