#pragma once
// TBackupView ("Backup Parameters"): offers a backup copy before the program
// goes on. Created for each use: the caller sets BackupQuestionKind, shows the
// window modally, frees it and reads BackupAccepted.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// True when the offer was answered Yes.
extern quint8 BackupAccepted;
// 0 the device's parameters, 1 the active PLC logic, other values the
// parameters in general.
extern int BackupQuestionKind;

class TBackupView : public QDialog, public TAnswerableWindow<TBackupView> {
    Q_OBJECT
public:
    explicit TBackupView(QWidget* parent = nullptr);

    // Answers the window without showing it (tests); an empty hook restores
    // the modal window.
    using TAnswerableWindow<TBackupView>::SetAnswerHook;

    // Modal. Without an answer hook but with a message hook installed the
    // question goes through ShowMessage with the window's caption and the
    // buttons Yes and No, so no test can block on it.
    int exec() override;

    void OKBTNClick();
    void CANCELClick();

    QLabel* Question = nullptr;
    QLabel* Explanation = nullptr;
    QPushButton* CloseB = nullptr;
    QPushButton* ESCCANCEL = nullptr;

private:
    void FormShow();
};
