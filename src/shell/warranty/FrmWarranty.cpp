/*
 * Builds the warranty dialog from the WarrantyPanels table and turns what is typed into a
 * document. Each panel becomes a framed section in one scroll area, and each field a control
 * registered by name in m_Fields with its tag stored as a property; FieldText, CheckRequiredFields
 * and Sheet read the controls back through those two. A timer polls the scroll bar and enables the
 * three output buttons once the terms have been scrolled far enough. Every output goes through
 * ExportWarranty, which checks the required fields, picks the file and writes Sheet with the
 * settings captured when the form was built.
 */
#include "FrmWarranty.h"

#include "CustomRegistry.h"
#include "FileDialogs.h"
#include "Mail.h"
#include "Messages.h"
#include "ReportOutput.h"
#include "WarrantyKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

// A non-null value makes ShowWarrantyForm return without creating a second form.
TfrmWarranty* frmWarranty = nullptr;
// Shared by every form: the interval is read when a form is built and the threshold on every tick,
// so both can be changed before a form is created.
TWarrantyTiming TfrmWarranty::Timing;

namespace {

constexpr int ClientWidth = 1018;
constexpr int ClientHeight = 701;
// Name of the dynamic property that carries each control's field tag; CheckRequiredFields reads it
// to find the required edits.
const char* const TagProperty = "Tag";
constexpr int LabelWidth = 180;
// Fields of at most this many characters are sized to their text.
constexpr int ShortFieldLength = 15;

// Doubles every '&' so a button caption shows it literally instead of taking the next letter as a
// shortcut, e.g. "Power & Control" becomes "Power && Control"; FieldText turns a radio caption
// back.
QString escapeMnemonic(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A memo keeps to its key class and length, typed or pasted.
void KeepMemoText(QPlainTextEdit* memo, int keyClass, int maxLength) {
    const QString text = memo->toPlainText();
    // Line breaks pass, as Enter does in every field.
    QString kept;
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || WarrantyKeyAllowed(keyClass, c))
            kept += c;
    if (maxLength > 0)
        kept.truncate(maxLength);
    if (kept == text)
        return;
    // The cursor keeps its place, clamped to the shorter text: pasting 80 characters into a
    // 70-character memo with the cursor at 80 leaves it at 70.
    const int position = std::min<int>(memo->textCursor().position(), kept.size());
    // Blocking signals keeps setPlainText from emitting textChanged and calling this function
    // again.
    const QSignalBlocker block(memo);
    memo->setPlainText(kept);
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
}

} // namespace

// The panels must be built before S1F1 is looked up, since findChild only finds controls that
// already exist; the timer is configured here but started by FormShow.
TfrmWarranty::TfrmWarranty(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWarranty"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(WarrantyCaption);

    scbScrl = new QScrollArea(this);
    scbScrl->setObjectName(QStringLiteral("scbScrl"));
    scbScrl->setWidgetResizable(true);
    scbScrl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbScrl->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("scbScrlContent"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    for (const TWarrantyPanel& panel : WarrantyPanels())
        column->addWidget(buildPanel(panel));
    column->addStretch();
    scbScrl->setWidget(content);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scbScrl, 1);
    layout->addWidget(buildButtonPanel());
    resize(ClientWidth, ClientHeight);

    S1F1 = findChild<QDateEdit*>(QStringLiteral("S1F1"));
    if (S1F1)
        S1F1->setDate(QDate::currentDate());

    tmrScrl.setObjectName(QStringLiteral("tmrScrl"));
    tmrScrl.setInterval(Timing.ScrollCheckInterval);
    connect(&tmrScrl, &QTimer::timeout, this, &TfrmWarranty::tmrScrlTimer);

    // The settings as the device's values stand now.
    m_Settings = BuildWarrantySettingList();
}

// Lays out one panel: a heading at 1.2 times the font size, a bold subheading, the fields in a
// four-column grid, then its fixed texts; each part is left out when empty.
QWidget* TfrmWarranty::buildPanel(const TWarrantyPanel& panel) {
    auto* frame = new QFrame;
    frame->setObjectName(panel.name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    if (!panel.heading.isEmpty()) {
        auto* heading = new QLabel(panel.heading, frame);
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    if (!panel.subheading.isEmpty()) {
        auto* sub = new QLabel(panel.subheading, frame);
        QFont font = sub->font();
        font.setBold(true);
        sub->setFont(font);
        layout->addWidget(sub);
    }
    if (!panel.fields.empty()) {
        // Two fields to a line: label, control, label, control; memos take a
        // line of their own.
        auto* grid = new QGridLayout;
        // Columns 1 and 3 hold controls and share the spare width; columns 0 and 2 hold labels at
        // least LabelWidth wide.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setColumnMinimumWidth(0, LabelWidth);
        grid->setColumnMinimumWidth(2, LabelWidth);
        grid->setHorizontalSpacing(12);
        int row = 0;
        int column = 0;
        // Trace for a line edit followed by a memo: the edit takes row 0, columns 0-1; the memo
        // finds column 2, moves to row 1 with its label in column 0 and its control over columns
        // 1-3; the next field starts row 2.
        for (const TWarrantyField& field : panel.fields) {
            QWidget* control = buildField(field, frame);
            const bool wide = field.kind == TWarrantyFieldKind::Memo;
            if (wide && column != 0) {
                ++row;
                column = 0;
            }
            // A check box carries its own caption, so it has no label and spans both the label and
            // control columns.
            if (field.kind == TWarrantyFieldKind::Check) {
                grid->addWidget(control, row, column, 1, 2);
            } else {
                auto* label = new QLabel(field.label, frame);
                label->setObjectName(QStringLiteral("lbl") + field.name);
                label->setWordWrap(true);
                label->setBuddy(control);
                grid->addWidget(label, row, column, wide ? Qt::AlignTop : Qt::Alignment());
                // A short field is as wide as its text, not as the column.
                const bool narrow =
                    field.kind == TWarrantyFieldKind::Edit && field.maxLength <= ShortFieldLength;
                // AlignLeft keeps a fixed-width box at the start of its cell instead of centred in
                // it.
                grid->addWidget(control, row, column + 1, 1, wide ? 3 : 1,
                                narrow ? Qt::AlignLeft : Qt::Alignment());
            }
            // A row ends after a memo or after a field in the right half; otherwise the next field
            // takes columns 2-3.
            if (wide || column == 2) {
                ++row;
                column = 0;
            } else {
                column = 2;
            }
        }
        layout->addLayout(grid);
    }
    for (const TWarrantyText& text : panel.texts) {
        // %trade% markers in the texts become the trademark sign before display.
        auto* label = new QLabel(ReplaceTradeMark(text.text), frame);
        label->setObjectName(text.name);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return frame;
}

QWidget* TfrmWarranty::buildField(const TWarrantyField& field, QWidget* parent) {
    QWidget* control = nullptr;
    switch (field.kind) {
    case TWarrantyFieldKind::Date: {
        auto* date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        // The date shows in the locale's short format, and FieldText returns that displayed text,
        // so the document shows the same form.
        date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        control = date;
        break;
    }
    case TWarrantyFieldKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(field.maxLength);
        // A short field gets average character width times (length + 3) plus 12: with 7-pixel
        // characters a 15-character field is 138 pixels, a 5-character one 68.
        if (field.maxLength <= ShortFieldLength)
            edit->setFixedWidth(edit->fontMetrics().averageCharWidth() * (field.maxLength + 3) +
                                12);
        // The validator limits typing to the key class the field's tag gives.
        edit->setValidator(new TWarrantyKeyValidator(WarrantyKeyClass(field.tag), edit));
        control = edit;
        break;
    }
    case TWarrantyFieldKind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
        const int keyClass = WarrantyKeyClass(field.tag);
        const int maxLength = field.maxLength;
        // A memo has no built-in length limit or validator, so each change, typed or pasted, is
        // filtered and cut to maxLength afterwards.
        connect(memo, &QPlainTextEdit::textChanged, memo,
                [memo, keyClass, maxLength] { KeepMemoText(memo, keyClass, maxLength); });
        control = memo;
        break;
    }
    case TWarrantyFieldKind::Radio: {
        auto* group = new QWidget(parent);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        auto* buttons = new QButtonGroup(group);
        for (int i = 0; i < field.choices.size(); ++i) {
            auto* button = new QRadioButton(escapeMnemonic(field.choices[i]), group);
            button->setObjectName(field.name + QStringLiteral("_") + QString::number(i));
            // The first choice starts selected, so FieldText never reads an unanswered radio
            // field.
            button->setChecked(i == 0);
            buttons->addButton(button, i);
            row->addWidget(button);
        }
        row->addStretch();
        control = group;
        break;
    }
    case TWarrantyFieldKind::Check:
        control = new QCheckBox(escapeMnemonic(field.label), parent);
        break;
    }
    // The name lets FieldText find the control in m_Fields and findChild find it by object name;
    // the tag property marks required edits.
    control->setObjectName(field.name);
    control->setProperty(TagProperty, field.tag);
    m_Fields.insert(field.name, control);
    return control;
}

QWidget* TfrmWarranty::buildButtonPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlS0"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* note = new QLabel(WarrantyNoteText, panel);
    note->setObjectName(QStringLiteral("lblS0_1"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* request = new QLabel(WarrantyReadFirstText, panel);
    request->setObjectName(QStringLiteral("lblS0_2"));
    QFont bold = request->font();
    bold.setBold(true);
    request->setFont(bold);

    // Auto-default is off so Enter pressed in a field does not click one of these buttons.
    const auto button = [panel](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    bibClos = button("bibClos", QStringLiteral("Close"));
    bibMail = button("bibMail", QStringLiteral("E-mail Warranty"));
    bibPdf = button("bibPdf", QStringLiteral("Save as PDF"));
    bibRtf = button("bibRtf", QStringLiteral("Save as RTF"));
    for (QPushButton* b : {bibMail, bibPdf, bibRtf})
        b->setEnabled(false);
    connect(bibClos, &QPushButton::clicked, this, &TfrmWarranty::bibClosClick);
    connect(bibMail, &QPushButton::clicked, this, &TfrmWarranty::bibMailClick);
    connect(bibPdf, &QPushButton::clicked, this, &TfrmWarranty::bibPdfClick);
    connect(bibRtf, &QPushButton::clicked, this, &TfrmWarranty::bibRtfClick);

    auto* row = new QHBoxLayout;
    row->addWidget(request, 1);
    for (QPushButton* b : {bibMail, bibPdf, bibRtf, bibClos})
        row->addWidget(b);
    layout->addLayout(row);
    return panel;
}

// ---------------------------------------------------------------- showing

int TfrmWarranty::exec() {
    // FormShow starts the scroll timer before the modal run; the lambda given to ExecAnswerable
    // closes the form by rejecting it.
    FormShow();
    return ExecAnswerable<TfrmWarranty>(*this, answerHook(), [this] { reject(); });
}

void TfrmWarranty::FormShow() {
    tmrScrl.start();
}

// With threshold 400: maximum 1000 and value 399 waits, value 400 enables; when the content only
// scrolls to 250, value 250 is below 400 but equals the maximum, so it enables too, as does a
// content that never scrolls (both 0).
void TfrmWarranty::tmrScrlTimer() {
    const QScrollBar* bar = scbScrl->verticalScrollBar();
    // A content shorter than the threshold position ends before it: its end
    // counts as read.
    if (bar->value() < Timing.ScrollPosition && bar->value() < bar->maximum())
        return;
    for (QPushButton* b : {bibPdf, bibRtf, bibMail})
        b->setEnabled(true);
    // Stopping the timer keeps the buttons enabled even if the user scrolls back up.
    tmrScrl.stop();
}

// ---------------------------------------------------------------- fields

QString TfrmWarranty::FieldText(const QString& name) const {
    // An unknown name gives a null control; every cast then fails and the result is empty.
    QWidget* control = m_Fields.value(name);
    if (auto* date = qobject_cast<QDateEdit*>(control))
        return date->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("x") : QString();
    if (control)
        for (const QRadioButton* radio : control->findChildren<QRadioButton*>())
            if (radio->isChecked())
                return radio->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return {};
}

bool TfrmWarranty::CheckRequiredFields() {
    // Only line edits whose tag marks them required are checked; each is recoloured on every call,
    // filled ones back to RequiredFilledColour.
    QLineEdit* first = nullptr;
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        const QVariant tag = edit->property(TagProperty);
        if (!tag.isValid() || !IsWarrantyRequiredTag(tag.toInt()))
            continue;
        const bool empty = edit->text().isEmpty();
        const QColor colour = empty ? RequiredEmptyColour : RequiredFilledColour;
        if (edit->palette().color(QPalette::Base) != colour) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, colour);
            // Dark text on the light field whatever the desktop's palette.
            palette.setColor(QPalette::Text, Qt::black);
            edit->setPalette(palette);
        }
        if (empty && !first)
            first = edit;
    }
    if (!first)
        return true;
    // The first empty edit in findChildren order gets the focus before the warning; nothing is
    // shown when all are filled.
    first->setFocus();
    ShowMessage(TMsgDlgType::mtWarning, RequiredFieldsEmptyText, mbOK);
    return false;
}

// Panels without fields are skipped; the first panel without a heading becomes the identification
// block, and every other a section captioned "heading - subheading", e.g. "Motor Information -
// MOTOR NAMEPLATE DATA".
TWarrantySheet TfrmWarranty::Sheet() const {
    TWarrantySheet sheet;
    for (const TWarrantyPanel& panel : WarrantyPanels()) {
        if (panel.fields.empty())
            continue;
        std::vector<TReportField> fields;
        for (const TWarrantyField& field : panel.fields)
            fields.push_back({field.label, FieldText(field.name)});
        if (panel.heading.isEmpty() && sheet.identification.empty()) {
            sheet.identification = std::move(fields);
            continue;
        }
        QString caption = panel.heading;
        if (!panel.subheading.isEmpty())
            caption += QStringLiteral(" - ") + panel.subheading;
        sheet.sections.push_back({caption, std::move(fields)});
    }
    return sheet;
}

// ---------------------------------------------------------------- output

bool TfrmWarranty::ExportWarranty(TReportFormat format, bool ask, QString* fileName) {
    // Required fields are checked before any dialog, so an incomplete form never asks for a file
    // name.
    if (!CheckRequiredFields())
        return false;
    const QString extension = ReportFormatInfo(format).extensions.front();
    const QString name = WarrantyFileBaseName + extension;
    QString file;
    if (ask) {
        TFileDialogRequest request;
        request.kind = TFileDialogRequest::Kind::Save;
        request.title = ReportFormatInfo(format).dialogTitle;
        request.filter = ReportFormatInfo(format).filter;
        request.fileName = name;
        const QString chosen = ChooseFileName(request, this);
        if (chosen.isEmpty())
            return false;
        file = ReplaceFileNameExtension(chosen, extension);
    } else {
        // A folder of its own: a fixed name in the shared temporary folder
        // could be taken over by another user.
        file = MailAttachmentPath(name);
        if (file.isEmpty()) {
            ShowMessage(TMsgDlgType::mtError, ReportExportErrorText, mbOK);
            return false;
        }
    }
    // The document is stamped with the current time and the settings captured when the form was
    // built, not read again.
    const TReportContent content =
        WarrantyReportContent(Sheet(), m_Settings, QDateTime::currentDateTime());
    if (!ExportReport(content, format, file))
        return false;
    if (fileName)
        *fileName = file;
    return true;
}

void TfrmWarranty::bibPdfClick() {
    // A written file closes the form with accept; a cancel or failure leaves it open with its
    // input.
    if (ExportWarranty(TReportFormat::Pdf, true))
        accept();
}

void TfrmWarranty::bibRtfClick() {
    if (ExportWarranty(TReportFormat::Rtf, true))
        accept();
}

QString TfrmWarranty::MailSubject() const {
    return WarrantyMailSubject.arg(FieldText(QStringLiteral("S1F3")));
}

QString TfrmWarranty::MailBody() const {
    const auto field = [this](const char* name) { return FieldText(QString::fromLatin1(name)); };
    return QStringLiteral("Please find attached the warranty registration for the KX-ZEN60\n\n") +
           QStringLiteral("Company: ") + field("S2F1") + QLatin1Char('\n') +
           QStringLiteral("Contact Name: ") + field("S2F5") + QLatin1Char('\n') +
           QStringLiteral("Startup Date: ") + field("S1F1") + QLatin1Char('\n') +
           QStringLiteral("Model: ") + field("S1F2") + QLatin1Char('\n') +
           QStringLiteral("Serial #: ") + field("S1F3");
}

void TfrmWarranty::bibMailClick() {
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    const QString recipient =
        reg.ReadString(WarrantySettingsSection, WarrantyRecipientKey, QString()).trimmed();
    // The address comes from the settings, which anyone may edit: only a
    // plain one reaches the mail program, and a refused one stops here,
    // before the document is made.
    if (!recipient.isEmpty() && !IsPlainMailAddress(recipient)) {
        ShowMessage(TMsgDlgType::mtError, MailAddressRefusedText.arg(recipient), mbOK);
        return;
    }
    QString file;
    if (!ExportWarranty(TReportFormat::Pdf, false, &file))
        return;
    // The mail routine reports its own failures; the form stays open with
    // everything typed, so the user can save the document instead or try
    // again.
    if (SendMapiMail(MailSubject(), MailBody(), file, recipient) == MailSuccess)
        accept();
}

void TfrmWarranty::bibClosClick() {
    reject();
}

// ---------------------------------------------------------------- the routine

void ShowWarrantyForm(QWidget* parent) {
    // Returns at once while a form is already shown, e.g. when the command fires again during the
    // modal run.
    if (frmWarranty)
        return;
    frmWarranty = new TfrmWarranty(parent);
    frmWarranty->exec();
    FreeInstance(frmWarranty);
}
