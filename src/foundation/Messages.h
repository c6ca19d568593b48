#pragma once
// Every message box of the program goes through ShowMessage, and every
// "the program ends now" through FatalError. Tests replace both through hooks
// so that no test ever blocks on a modal window.

#include <QString>
#include <functional>
#include <stdexcept>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Buttons of a message box, combined as flags.
enum TMsgDlgBtn : unsigned {
    mbYes = 0x01,
    mbNo = 0x02,
    mbOK = 0x04,
    mbCancel = 0x08,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
};
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// The answer of a message box.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

struct MessageRequest {
    TMsgDlgType kind;
    QString text;
    TMsgDlgButtons buttons;
    QString caption; // empty: the application's title
    // The button Enter presses; 0: the first of the buttons. A question whose
    // "Yes" could do harm makes "No" the default.
    TMsgDlgButtons defaultButton = 0;
};

// When set, replaces the message box: gets the request, gives the answer.
using MessageHook = std::function<int(const MessageRequest&)>;
void SetMessageHook(MessageHook hook);
bool HasMessageHook();

// Shows a message box of the given kind and gives the button pressed.
int ShowMessage(TMsgDlgType kind, const QString& text, TMsgDlgButtons buttons = mbOK,
                const QString& caption = QString(), TMsgDlgButtons defaultButton = 0);

// Sounds the system bell (the hook sees it as an information request with no
// text and no buttons).
void Beep();

// Shows an error box with the text, then ends the program at once.
[[noreturn]] void FatalError(const QString& text);

// Replaces what FatalError does after its box; a test hook throws
// FatalErrorException. The hook must not return.
using FatalHook = std::function<void(const QString&)>;
void SetFatalHook(FatalHook hook);

class FatalErrorException : public std::runtime_error {
public:
    explicit FatalErrorException(const QString& text)
        : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};
