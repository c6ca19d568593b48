/*
 * Checks a recipient address character by character, builds the xdg-email argument list, and runs
 * that tool as a child process. A local event loop waits for the tool and blocks user input
 * meanwhile. The tool's exit code becomes a mail result, and a failure is reported in a message
 * box. SendMapiMail runs these steps in that order.
 */
#include "Mail.h"

#include "Messages.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool isAsciiLetterOrDigit(QChar c) {
    // Only ASCII counts, so an accented or other non-Latin letter makes the address refused.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isPlainLocalPart(QStringView local) {
    // Sizes count UTF-16 units. A '-' is refused only as the first character; a trailing '-'
    // passes.
    if (local.isEmpty() || local.size() > 64 || local.front() == QLatin1Char('.') ||
        local.back() == QLatin1Char('.') || local.front() == QLatin1Char('-') ||
        local.contains(QLatin1String("..")))
        return false;
    static const QString extra = QStringLiteral("._+-");
    for (const QChar c : local)
        if (!isAsciiLetterOrDigit(c) && !extra.contains(c))
            return false;
    return true;
}

// For "example.com." the split gives "example", "com" and an empty label, which is refused.
bool isPlainDomain(QStringView domain) {
    if (domain.size() > 253)
        return false;
    // Empty parts are kept, so ".." or a dot at either end yields an empty label.
    const auto labels = domain.split(QLatin1Char('.'));
    // A single label such as "localhost" is refused.
    if (labels.size() < 2)
        return false;
    for (const QStringView label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.front() == QLatin1Char('-') ||
            label.back() == QLatin1Char('-'))
            return false;
        for (const QChar c : label)
            if (!isAsciiLetterOrDigit(c) && c != QLatin1Char('-'))
                return false;
    }
    return true;
}

} // namespace

bool IsPlainMailAddress(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Only the first '@' splits the address; the 254 limit applies to the whole address.
    if (at < 0 || address.size() > 254)
        return false;
    // A second '@' lands in the domain, which refuses it.
    return isPlainLocalPart(QStringView(address).left(at)) &&
           isPlainDomain(QStringView(address).mid(at + 1));
}

// Options come only for non-empty values, in a fixed order, with the address as the last,
// positional argument.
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

// Result 7 (MailUnknown) has no case of its own and falls to the default "UNKNOWN"; 15 and 16
// share one name.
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

// Exit code 4 (the action failed) falls to the default and gives MailUnknown (7).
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
    // Every caller's address passes here, whatever it took it from.
    if (!recipient.isEmpty() && !IsPlainMailAddress(recipient)) {
        ShowMessage(TMsgDlgType::mtError, MailAddressRefusedText.arg(recipient), mbOK);
        return MailInvalidRecipients;
    }
    // Searches the executable path and gives an empty string when the tool is absent.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty()) {
        ShowNotAvailable();
        return MailUserAbort;
    }

    QProcess process;
    process.setProgram(tool);
    process.setArguments(MailArguments(subject, body, attachment, recipient));
    // The tool's error output goes to this program's own error output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The mail program's compose window works like a modal dialog: wait for
    // it, keep this window painted, take no input meanwhile.
    QEventLoop loop;
    // Both signals end the loop, so it returns whether the tool finishes or fails. Connecting
    // before start means no signal is missed.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start();
    // The loop runs only while the tool runs. A tool that has already stopped has sent its quit
    // before exec, so waiting then could wait forever.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.error() == QProcess::FailedToStart) {
        ShowNotAvailable();
        return MailUserAbort;
    }

    // A crashed tool leaves MailUnknown (7).
    int result = MailUnknown;
    if (process.exitStatus() == QProcess::NormalExit)
        result = MailResultOfExitCode(process.exitCode());
    // The raw exit code is checked because exit 3 means no mail program, which is shown as "not
    // available" rather than as an error.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 3) {
        ShowNotAvailable();
        return MailUserAbort;
    }
    // Results 0 and 1 show no box. Exit 1 gives 17 ("INVALID MESSAGE"), and a crash or exit 4
    // gives 7 ("UNKNOWN").
    if (result > 3)
        ShowMessage(TMsgDlgType::mtError,
                    QStringLiteral("Error detected while sending mail [") + MailResultName(result) +
                        QStringLiteral("]"),
                    mbOK);
    return result;
}
