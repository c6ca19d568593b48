#pragma once
// TfrmWarranty ("KX-ZEN60 Extended Warranty Program"): the start-up and
// installation data sheet of the device with the warranty terms, saved as a
// PDF or RTF document or e-mailed as a PDF. Created for each use by
// ShowWarrantyForm, shown modally and freed.
//
// The output buttons stay disabled until the user has scrolled through the
// terms: to position 400, or to the end when the content is shorter than
// that (otherwise a form laid out shorter could never be submitted).

#include "ReportExport.h"
#include "WarrantyFields.h"
#include "WarrantyReport.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <QHash>
#include <QTimer>

class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;

inline const QString WarrantyCaption = QStringLiteral("KX-ZEN60 Extended Warranty Program");
inline const QString RequiredFieldsEmptyText =
    QStringLiteral("One or more required fields are empty.");
inline const QString WarrantyMailSubject =
    QStringLiteral("KX-ZEN60 Series : Warranty Registration for Serial Number: %1");
// The settings value that holds the registration address the e-mail goes to;
// empty (the default): the mail program asks.
inline const QString WarrantySettingsSection = QStringLiteral("Warranty");
inline const QString WarrantyRecipientKey = QStringLiteral("RECIPIENT");

// The colours of a required field: empty and filled.
inline const QColor RequiredEmptyColour(255, 210, 210);
inline const QColor RequiredFilledColour(255, 255, 255);

struct TWarrantyTiming {
    int ScrollCheckInterval = 100; // ms between checks of the scroll position
    int ScrollPosition = 400;      // the position that enables the output buttons
};

class TfrmWarranty : public QDialog, public TAnswerableWindow<TfrmWarranty> {
    Q_OBJECT
public:
    explicit TfrmWarranty(QWidget* parent = nullptr);

    // Answers the form without showing it modally (tests); an empty hook
    // restores the modal window.
    using TAnswerableWindow<TfrmWarranty>::SetAnswerHook;
    static TWarrantyTiming Timing;

    // Modal; with no answer hook but the tests' message hook it closes at once.
    int exec() override;

    void FormShow();
    void tmrScrlTimer();
    void bibClosClick();
    void bibPdfClick();
    void bibRtfClick();
    void bibMailClick();

    // Marks the empty required fields (the first gets the focus) and warns;
    // true when every required field is filled.
    bool CheckRequiredFields();
    // Writes the document: asking for the file, or into a private folder of
    // its own. True with the file's path in fileName when written.
    bool ExportWarranty(TReportFormat format, bool ask, QString* fileName = nullptr);

    // The text the document shows for a field: an edit's or memo's text, the
    // date, the selected radio button's caption, "x" for a checked box.
    QString FieldText(const QString& name) const;
    TWarrantySheet Sheet() const;
    QString MailSubject() const;
    QString MailBody() const;
    const TWarrantySettingList& SettingList() const { return m_Settings; }

    QScrollArea* scbScrl = nullptr;
    QDateEdit* S1F1 = nullptr;
    QPushButton* bibClos = nullptr;
    QPushButton* bibMail = nullptr;
    QPushButton* bibPdf = nullptr;
    QPushButton* bibRtf = nullptr;
    QTimer tmrScrl;

private:
    QWidget* buildPanel(const TWarrantyPanel& panel);
    QWidget* buildField(const TWarrantyField& field, QWidget* parent);
    QWidget* buildButtonPanel();

    QHash<QString, QWidget*> m_Fields;
    TWarrantySettingList m_Settings;
};

// The form while ShowWarrantyForm shows it; nullptr otherwise.
extern TfrmWarranty* frmWarranty;

// Creates the form (unless it is shown already), shows it modally, frees it.
void ShowWarrantyForm(QWidget* parent = nullptr);
