#pragma once
// TUserInformation2 ("Report Information"): a free text of at most 1600
// characters that the trend report prints. It lives for the whole run and is
// not stored; every button just closes the window, so Cancel keeps what was
// typed as well.

#include "WuvoUiHelper.h"
#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

class TUserInformation2 : public QDialog, public TAnswerableWindow<TUserInformation2> {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 1600;

    explicit TUserInformation2(QWidget* parent = nullptr);
    ~TUserInformation2() override;

    // Answers the window without showing it: the hook gets the prepared window
    // and presses its buttons as a user would. Tests set it; an empty hook
    // restores the modal window.
    using TAnswerableWindow<TUserInformation2>::SetAnswerHook;
    int exec() override;

    // The text's lines, as the report prints them.
    QStringList Lines() const;
    QString Text() const;
    void SetText(const QString& text);

    void FormShow();
    void OKBTNClick();
    void CANCELClick();

    QPlainTextEdit* USERBLOCK = nullptr;
    QPushButton* F3OK = nullptr;
    QPushButton* ESCCANCEL = nullptr;
    QPushButton* CloseB = nullptr;

private:
    void LimitLength();
};

// The window once created (created at start, lives to the end).
extern TUserInformation2* UserInformation2;
// The window, created first when the program has none yet.
TUserInformation2& UserInformation2Window();
