#include "Mail.h"

#include "Messages.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

QStringList MailArguments(const QString& subject, const QString& body, const QString& attachment,
                          const QString& recipient) {
    QStringList args;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << attachment;
    if (!recipient.isEmpty())
        args << (recipient.startsWith(QLatin1Char('-')) ? QStringLiteral("mailto:") + recipient
                                                        : recipient);
    return args;
}

QString MailResultName(int result) {
    switch (result) {
    case 0:
        return QStringLiteral("SUCCESS");
    case 1:
        return QStringLiteral("USER_ABORT");
    case 2:
        return QStringLiteral("EMAIL FAILURE");
    case 3:
        return QStringLiteral("LOGON FAILURE");
    case 4:
        return QStringLiteral("DISK FULL");
    case 5:
        return QStringLiteral("INSUFFICIENT MEMORY");
    case 6:
        return QStringLiteral("ACCESS DENIED");
    case 8:
        return QStringLiteral("TOO MANY SESSIONS");
    case 9:
        return QStringLiteral("TOO MANY FILES");
    case 10:
        return QStringLiteral("TOO MANY RECIPIENTS");
    case 11:
        return QStringLiteral("ATTACHMENT NOT FOUND");
    case 12:
        return QStringLiteral("ATTACHMENT OPEN FAILURE");
    case 13:
        return QStringLiteral("ATTACHMENT WRITE FAILURE");
    case 14:
        return QStringLiteral("UNKNOWN RECIPIENT");
    case 15:
    case 16:
        return QStringLiteral("NO MESSAGES / BAD RECIPIENT");
    case 17:
        return QStringLiteral("INVALID MESSAGE");
    case 18:
        return QStringLiteral("MESSAGE TOO BIG");
    case 19:
        return QStringLiteral("INVALID SESSION");
    case 20:
        return QStringLiteral("MAIL TYPE NOT SUPPORTED");
    case 21:
        return QStringLiteral("AMBIGUOUS RECIPIENT");
    case 22:
        return QStringLiteral("MESSAGE IN USE");
    case 23:
        return QStringLiteral("NETWORK FAILURE");
    case 24:
        return QStringLiteral("INVALID EDIT FIELDS");
    case 25:
        return QStringLiteral("INVALID RECIPIENTS");
    case 26:
        return QStringLiteral("NO SUPPORTED");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

int MailResultOfExitCode(int exitCode) {
    // xdg-email: 0 success, 1 syntax error, 2 a file does not exist, 3 a
    // required tool is missing, 4 the action failed, 5 no permission.
    switch (exitCode) {
    case 0:
        return MailSuccess;
    case 1:
        return MailInvalidMessage;
    case 2:
        return MailAttachmentNotFound;
    case 3:
        return MailUserAbort; // no mail program: reported as "not available"
    case 5:
        return MailAccessDenied;
    default:
        return MailUnknown;
    }
}

namespace {

void ShowNotAvailable() {
    ShowMessage(TMsgDlgType::mtInformation,
                QStringLiteral("E-Mail function [MAPI] is not available."), mbOK);
}

} // namespace

int SendMapiMail(const QString& subject, const QString& body, const QString& attachment,
                 const QString& recipient) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty()) {
        ShowNotAvailable();
        return MailUserAbort;
    }

    QProcess process;
    process.setProgram(tool);
    process.setArguments(MailArguments(subject, body, attachment, recipient));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The mail program's compose window works like a modal dialog: wait for
    // it, keep this window painted, take no input meanwhile.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start();
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.error() == QProcess::FailedToStart) {
        ShowNotAvailable();
        return MailUserAbort;
    }

    int result = MailUnknown;
    if (process.exitStatus() == QProcess::NormalExit)
        result = MailResultOfExitCode(process.exitCode());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 3) {
        ShowNotAvailable();
        return MailUserAbort;
    }
    if (result > 3)
        ShowMessage(TMsgDlgType::mtError,
                    QStringLiteral("Error detected while sending mail [") + MailResultName(result) +
                        QStringLiteral("]"),
                    mbOK);
    return result;
}
