/*
 * Every message box and every fatal stop passes through two replaceable hooks, each held in a
 * function-local static. When no message hook is set, a QMessageBox is built: the button flags map
 * to standard buttons, and the clicked button maps back to a modal result. FatalError shows its
 * box, runs the fatal hook, and then ends the process.
 */
#include "Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

namespace {

// A function-local static exists on first use, whatever the order in which static objects are
// initialised.
MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}

FatalHook& fatalHook() {
    static FatalHook hook;
    return hook;
}

QMessageBox::Icon iconOf(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::NoIcon;
}

QString defaultCaption(TMsgDlgType kind) {
    // The application name wins; the kind's title is used only when there is no application or no
    // name.
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return QCoreApplication::applicationName();
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

} // namespace

void SetMessageHook(MessageHook hook) {
    messageHook() = std::move(hook);
}

bool HasMessageHook() {
    return static_cast<bool>(messageHook());
}

int ShowMessage(TMsgDlgType kind, const QString& text, TMsgDlgButtons buttons,
                const QString& caption, TMsgDlgButtons defaultButton) {
    // The hook takes precedence, even when no application exists.
    if (messageHook())
        return messageHook()(MessageRequest{kind, text, buttons, caption, defaultButton});
    // A console-only application or no instance at all gives mrNone without asking.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return mrNone; // no window system: nothing can be asked

    // The program's texts use a lone CR as line break.
    QString shown = text;
    // CR LF is replaced first: "a\r\nb" becomes "a\nb", whereas replacing CR first would give
    // "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox box(iconOf(kind), caption.isEmpty() ? defaultCaption(kind) : caption, shown);
    struct Pair {
        TMsgDlgBtn flag;
        QMessageBox::StandardButton button;
        TModalResult result;
    };
    static const Pair pairs[] = {{mbYes, QMessageBox::Yes, mrYes},
                                 {mbNo, QMessageBox::No, mrNo},
                                 {mbOK, QMessageBox::Ok, mrOk},
                                 {mbCancel, QMessageBox::Cancel, mrCancel},
                                 {mbAbort, QMessageBox::Abort, mrAbort},
                                 {mbRetry, QMessageBox::Retry, mrRetry},
                                 {mbIgnore, QMessageBox::Ignore, mrIgnore}};
    QMessageBox::StandardButtons std;
    for (const Pair& p : pairs)
        if (buttons & p.flag)
            std |= p.button;
    if (!std)
        std = QMessageBox::Ok;
    box.setStandardButtons(std);
    // A default applies only to a shown button. With several flags the last match in table order
    // wins, so mbYes|mbNo makes No the default.
    for (const Pair& p : pairs)
        if ((defaultButton & p.flag) && (buttons & p.flag))
            box.setDefaultButton(p.button);
    const int clicked = box.exec();
    for (const Pair& p : pairs)
        if (clicked == p.button)
            return p.result;
    // A return value that matches no table entry gives mrCancel when Cancel was offered, else
    // mrNone.
    return (buttons & mbCancel) ? mrCancel : mrNone;
}

void Beep() {
    if (messageHook()) {
        messageHook()(MessageRequest{TMsgDlgType::mtInformation, QString(), 0, QString(), 0});
        return;
    }
    QApplication::beep();
}

void SetFatalHook(FatalHook hook) {
    fatalHook() = std::move(hook);
}

void FatalError(const QString& text) {
    // The box goes through the message hook when one is set. A fatal hook that throws skips the
    // exit below.
    ShowMessage(TMsgDlgType::mtError, text, mbOK);
    if (fatalHook())
        fatalHook()(text);
    // std::_Exit ends the process without atexit handlers or static destructors.
    std::_Exit(EXIT_FAILURE);
}
