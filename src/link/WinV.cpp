/*
 * Builds and runs the modal Scan Results dialog: a picture, the series and firmware-version labels
 * that its caller fills, the Hide Dialog box and a Close button. The picture is set when the
 * dialog is shown. exec either runs the dialog or hands it to the answer hook. CloseBClick stores
 * the box's choice in the registry and in OptionShowScanResults, then accepts.
 */
#include "WinV.h"

#include "CustomRegistry.h"
#include "DeviceState.h"
#include "Messages.h"
#include "WuvoUiHelper.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TWinV* WinV = nullptr;

TWinV::TWinV(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WinV"));
    setWindowTitle(QStringLiteral("Scan Results"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignTop);
    // Its picture is looked up when the window is first shown.
    picture->setFixedSize(48, 48);
    m_picture = picture;

    auto* heading = new QLabel(QStringLiteral("Automatic Scanning Results:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    DTLABEL = NewValueLabel(this, QStringLiteral("DTLABEL"), QStringLiteral("-"));
    FVLABEL = NewValueLabel(this, QStringLiteral("FVLABEL"), QStringLiteral("-"));
    auto* results = new QGridLayout;
    results->addWidget(new QLabel(QStringLiteral("Series:"), this), 0, 0);
    results->addWidget(DTLABEL, 0, 1);
    results->addWidget(new QLabel(QStringLiteral("Firmware Version:"), this), 1, 0);
    results->addWidget(FVLABEL, 1, 1);
    results->setColumnStretch(1, 1);

    ShowDialog = new QCheckBox(QStringLiteral("Hide Dialog"), this);
    ShowDialog->setObjectName(QStringLiteral("ShowDialog"));
    ShowDialog->setToolTip(QStringLiteral("Check to hide dialog next time."));

    CloseB = new QPushButton(QStringLiteral("&Close"), this);
    CloseB->setObjectName(QStringLiteral("CloseB"));
    CloseB->setToolTip(QStringLiteral("Close window"));
    CloseB->setDefault(true);
    connect(CloseB, &QPushButton::clicked, this, &TWinV::CloseBClick);

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addLayout(results);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ShowDialog);
    bottom->addStretch();
    bottom->addWidget(CloseB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    // SetFixedSize gives the window its layout's size hint and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TWinV::showEvent(QShowEvent* event) {
    // The desktop's information icon, else ours when the program's pictures
    // are linked in. Looking it up in the icon theme takes a while, which
    // the program's start need not wait for.
    if (m_picture->pixmap().isNull()) {
        // This is reached only while the label has no pixmap, so a found icon is looked up once.
        // If neither icon exists, the label stays empty and each later show tries again.
        QIcon icon = QIcon::fromTheme(QStringLiteral("dialog-information"));
        const QString ours = QStringLiteral(":/icons/info.svg");
        if (icon.isNull() && QFile::exists(ours))
            icon = QIcon(ours);
        if (!icon.isNull())
            m_picture->setPixmap(icon.pixmap(48, 48));
    }
    QDialog::showEvent(event);
}

int TWinV::exec() {
    // ExecAnswerable picks how the window is answered. The lambda is the message-hook path, and it
    // closes through CloseB->click so that CloseBClick still stores the option just as a user's
    // click would.
    return ExecAnswerable(*this, answerHook(), [&] {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("Series: ") + DTLABEL->text() +
                        QStringLiteral("\rFirmware Version: ") + FVLABEL->text(),
                    mbOK, windowTitle());
        CloseB->click();
    });
}

void TWinV::CloseBClick() {
    // The box says hide, so the stored option is its negation: a checked box writes False to L12
    // and sets OptionShowScanResults to 0.
    const bool show = !ShowDialog->isChecked();
    TReg reg;
    // It is written on every close through CloseB, even when the box was left unchanged.
    reg.SetPath(SetupSettingsPath);
    reg.WriteBoolean(QStringLiteral("PRG"), QStringLiteral("L12"), show);
    OptionShowScanResults = show ? 1 : 0;
    accept();
}
