#pragma once
// Hands a message with one attachment to the user's e-mail program
// (xdg-email), which opens its compose window. The program is started with
// an argument list, never through a shell.

#include <QString>
#include <QStringList>

// Results (as the mail programs of other platforms report them).
enum : int {
    MailSuccess = 0,
    MailUserAbort = 1,
    MailFailure = 2,
    MailLogonFailure = 3,
    MailAccessDenied = 6,
    MailUnknown = 7,
    MailAttachmentNotFound = 11,
    MailInvalidMessage = 17,
    MailInvalidRecipients = 25,
};

// The message for an address that is refused; %1 is the address.
inline const QString MailAddressRefusedText =
    QStringLiteral("The e-mail address \"%1\" is not a plain address (name@domain.com). Nothing "
                   "was sent; correct the address in the settings.");

// True for a plain address local@domain and nothing else: the local part of
// letters, digits and . _ + - (no dot at either end, none doubled, no '-'
// first), the domain of at least two dot-separated labels of letters, digits
// and '-' (none at a label's ends). The mail program turns its argument into a
// mailto: address, so a quote, comma, '?', '&', '%', space or scheme could
// smuggle in headers or attachments; all of them are refused.
bool IsPlainMailAddress(const QString& address);

// The arguments given to xdg-email: [--subject S] [--body B] [--attach F]
// [ADDRESS]. An address that would read as an option is passed as a mailto:
// address.
QStringList MailArguments(const QString& subject, const QString& body, const QString& attachment,
                          const QString& recipient);

// Sends through xdg-email. A recipient that is neither empty (the mail
// program asks) nor a plain address: MailAddressRefusedText, nothing is
// started, MailInvalidRecipients. No mail tool: 1 and the message "E-Mail function
// [MAPI] is not available."; the tool's success: 0; any failure: a result
// above 3 and the error box "Error detected while sending mail [name]".
int SendMapiMail(const QString& subject, const QString& body, const QString& attachment,
                 const QString& recipient);

// The name of a result: "SUCCESS", "USER_ABORT", ... "UNKNOWN".
QString MailResultName(int result);

// The result an xdg-email exit status stands for.
int MailResultOfExitCode(int exitCode);
