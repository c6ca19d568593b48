#pragma once
// The project information (project name, user name, up to twenty lines of free
// text) and the "Project Information" window that edits it.

#include "DeviceState.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 1 while the window is shown and after it was left without Accept or Close;
// 0 after Accept or Close.
extern quint8 ProjectInfoCancelled;
// Set while the window shows the information of a file just opened: it then
// offers only Close.
extern quint8 ProjectInfoViewOnly;

inline constexpr int ProjectInfoMemoLimit = 1600;

// Asked at Accept (Yes/No, No first) when the names or the memo hold
// characters the project and backup files cannot keep; %1 lists them. No
// leaves the window open to change the text.
inline const QString ProjectInfoLossText = QStringLiteral(
    "Project files keep only Western European characters (Windows-1252). These characters "
    "will be saved as \"?\": %1\rAccept the project information anyway?");

class TUserInformation : public QDialog {
    Q_OBJECT
public:
    explicit TUserInformation(QWidget* parent = nullptr);
    ~TUserInformation() override;

    QLineEdit* ProjectName = nullptr;
    QLineEdit* username = nullptr;
    QPlainTextEdit* USERBLOCK = nullptr;
    QPushButton* F3OK = nullptr;
    QPushButton* ESCCANCEL = nullptr;
    QPushButton* CloseB = nullptr;

    // The memo's whole text, its lines separated by "\n".
    QString memoText() const;

public slots:
    void OKBTNClick();
    void CANCELClick();
    void reject() override; // Esc and the window's close button: Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void limitMemo();
};

// The window, created at start (or on first use).
extern TUserInformation* UserInformation;
TUserInformation& UserInformationWindow();

// Fills the window from the information held: the memo gets the twenty lines
// (empty ones too) with the caret at the start, the edits the two names.
void LoadProjectInformation();
