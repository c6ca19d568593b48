/*
 * Runs the network scan inside a modal window and shows its progress. Showing the window takes the
 * busy hold, clears the counts and the list, resets both cancel flags and starts the one-shot
 * Timer1. The timer's event runs ScanNetworkNodes once, with callbacks that update the address
 * display, the progress bar and the list of found nodes. Cancel, Escape or the frame all close
 * through done, which hides the window, marks it closed and cancels a running scan. The busy hold
 * is given back by FormClose only when no scan is running; otherwise Timer1Timer gives it back
 * after the scan returns.
 */
#include "NetwScan.h"

#include "DeviceConversations.h"
#include "LinkState.h"
#include "Messages.h"
#include "NetworkScan.h"
#include "NodeTreeHooks.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// One timing shared by every scan window; StartDelay is read each time the window is shown.
TNetwScanTiming TNetwScan::Timing;

namespace {

// The highest address polled: MaxScanNodes kept within the network's range.
int LastScanAddress() {
    // For example, a MaxScanNodes of 0 scans address 1 only, and a value above MaxNetworkNodes
    // scans up to MaxNetworkNodes.
    return std::clamp(MaxScanNodes, 1, MaxNetworkNodes);
}

} // namespace

TNetwScan::TNetwScan(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NetwScan"));
    setWindowTitle(QStringLiteral("Scan Network..."));
    setModal(true);
    // A fixed frame without the close box: Cancel is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    NodeAddressDisplay = new QLCDNumber(3, this);
    NodeAddressDisplay->setObjectName(QStringLiteral("NodeAddressDisplay"));
    NodeAddressDisplay->setSegmentStyle(QLCDNumber::Flat);
    NodeAddressDisplay->setFrameShape(QFrame::Box);
    NodeAddressDisplay->setFrameShadow(QFrame::Sunken);
    NodeAddressDisplay->setAutoFillBackground(true);
    QPalette segments = NodeAddressDisplay->palette();
    segments.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00)); // lime
    segments.setColor(QPalette::Window, Qt::black);
    NodeAddressDisplay->setPalette(segments);
    NodeAddressDisplay->setFixedSize(96, 44);
    NodeAddressDisplay->display(0);

    LabelMaxNode = NewValueLabel(this, QStringLiteral("LabelMaxNode"));
    lblFond_Valu = NewValueLabel(this, QStringLiteral("lblFond_Valu"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Timer1Timer sets the range again from the value in force when the scan starts.
    ProgressBar1->setRange(0, LastScanAddress());
    ProgressBar1->setValue(0);

    lstNode = new QListWidget(this);
    lstNode->setObjectName(QStringLiteral("lstNode"));
    lstNode->setSelectionMode(QAbstractItemView::NoSelection);
    lstNode->setFocusPolicy(Qt::NoFocus);

    ESCCANCEL = new QPushButton(QStringLiteral("&Cancel"), this);
    ESCCANCEL->setObjectName(QStringLiteral("ESCCANCEL"));
    ESCCANCEL->setToolTip(QStringLiteral("Cancel operation"));
    connect(ESCCANCEL, &QPushButton::clicked, this, &TNetwScan::ESCCANCELClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TNetwScan::Timer1Timer);

    auto* address = new QHBoxLayout;
    auto* addressLabel = new QLabel(QStringLiteral("Node Address:"), this);
    QFont bold = addressLabel->font();
    bold.setBold(true);
    addressLabel->setFont(bold);
    address->addWidget(addressLabel);
    address->addStretch();
    address->addWidget(NodeAddressDisplay);

    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("Maximum Node to Scan:"), this), 0, 0);
    counts->addWidget(LabelMaxNode, 0, 1, Qt::AlignRight);
    counts->addWidget(new QLabel(QStringLiteral("Nodes Found:"), this), 1, 0);
    counts->addWidget(lblFond_Valu, 1, 1, Qt::AlignRight);
    counts->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ESCCANCEL);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(address);
    layout->addLayout(counts);
    layout->addWidget(ProgressBar1);
    layout->addWidget(lstNode, 1);
    layout->addLayout(buttons);
    setFixedSize(300, 320);
}

TNetwScan::~TNetwScan() {
    // Gives back a hold that is still taken, for a window freed without its close having released
    // it.
    releaseBusy();
}

int TNetwScan::exec() {
    // On the message-hook path, show() runs FormShow, which starts the timer; the timer is stopped
    // and the scan runs at once instead. A scan that did not close the window itself is then
    // closed with the current result.
    return ExecAnswerable(*this, answerHook(), [&] {
        show();
        Timer1->stop();
        Timer1Timer();
        if (isVisible())
            done(result());
    });
}

void TNetwScan::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show that the program asked for, not one from the window system, resets the window
    // and schedules the scan.
    if (!event->spontaneous())
        FormShow();
}

void TNetwScan::FormShow() {
    // The hold is taken only once, so showing the window again does not add a second count.
    if (!m_busy)
        m_busy.emplace();
    m_blnClosed = false;
    LabelMaxNode->setText(QString::number(LastScanAddress()));
    lblFond_Valu->setText(QStringLiteral("0"));
    lstNode->clear();
    // Both flags are cleared so that a cancel from an earlier scan does not stop this one.
    NetworkScanCancel = 0;
    m_blnCancel = false;
    Timer1->start(Timing.StartDelay);
}

void TNetwScan::reject() {
    // QDialog sends Escape and the frame's close through reject, so they set the cancel flags just
    // as the button does.
    ESCCANCELClick();
}

void TNetwScan::ESCCANCELClick() {
    NetworkScanCancel = 1;
    m_blnCancel = true;
    // The window closes at once, but a running scan sees the flag only at its next check, after
    // the probe under way.
    done(Rejected);
}

void TNetwScan::done(int result) {
    // Hides the window and ends its modal loop once the scan has returned;
    // the window itself lives on until its creator frees it.
    QDialog::done(result);
    FormClose();
}

void TNetwScan::FormClose() {
    Timer1->stop();
    m_blnClosed = true;
    // However the window was closed, the scan under way goes no further.
    if (m_blnScanning)
        m_blnCancel = true;
    // A scan cancelled from its own pumped events gives the count back when
    // it has stopped, so nothing else talks to the link before then.
    if (!m_blnScanning)
        releaseBusy();
}

void TNetwScan::releaseBusy() {
    m_busy.reset();
}

bool TNetwScan::cancelled() const {
    return m_blnCancel || NetworkScanCancel != 0;
}

void TNetwScan::Timer1Timer() {
    Timer1->stop();
    // It runs once, and not at all for a window closed before it started.
    if (m_blnScanning || m_blnClosed)
        return;
    // ScanNetworkNodes pumps events, so a second timer event that arrives during the scan returns
    // at the check above.
    m_blnScanning = true;

    const int last = LastScanAddress();
    ProgressBar1->setRange(0, last);
    NodeAddressDisplay->display(0);
    NetworkScanSteps steps;
    steps.probing = [this](int address) {
        NodeAddressDisplay->display(address);
        ProgressBar1->setValue(address);
    };
    steps.foundNode = [this](int address, const STAT_REC& node, int found) {
        lblFond_Valu->setText(QString::number(found));
        lstNode->addItem(QStringLiteral("Node ") + NodeNumberText(address) +
                         QStringLiteral(": Firmware: ") +
                         FormatFirmwareNumber(static_cast<quint16>(node.SREV)));
        lstNode->scrollToItem(lstNode->item(lstNode->count() - 1),
                              QAbstractItemView::PositionAtTop);
    };
    // The scan watches m_blnCancel through a pointer, and also checks NetworkScanCancel itself.
    const NetworkScanResult result = ScanNetworkNodes(last, &m_blnCancel, steps);
    ProgressBar1->setValue(0);
    m_blnScanning = false;

    // A completed scan closes the window. A scan stopped by closing the window gives back the hold
    // here, because FormClose kept it while the scan ran. A scan cancelled only through
    // NetworkScanCancel leaves the window open, still holding its count, until the window is
    // closed.
    if (result.Completed)
        done(Accepted);
    else if (m_blnClosed)
        releaseBusy();
}

void ScanNetwork(QWidget* parent) {
    // QPointer turns into null if the window is deleted while exec runs, and deleting null does
    // nothing.
    QPointer<TNetwScan> form = new TNetwScan(parent ? parent : QApplication::activeWindow());
    form->exec();
    delete form.data();
}
