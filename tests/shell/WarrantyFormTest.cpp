// The warranty form offscreen: built from its field table, the scroll rule
// of its output buttons, the required fields, the PDF and RTF documents
// under their names, and the e-mail, which keeps the form and everything
// typed when it fails. ZOLAN_SCREENSHOTS names a folder that receives a
// picture of the form.

#include "FileDialogAnswers.h"
#include "FrmWarranty.h"
#include "Mail.h"
#include "WarrantyFields.h"
#include "WarrantyKeys.h"

#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "MessageAnswers.h"
#include "PdfText.h"
#include "ReportDocument.h"
#include "StubPath.h"
#include "TempSettings.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// Every test gets a visible warranty form, temporary settings, queued message and file-dialog
// answers, and an empty temporary folder to save documents into.
class WarrantyForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The device description is initialized before the form is constructed, so the form is
        // built with it already in place.
        InitializeDeviceDescription();
        // Timing is static and shared by every form, so its old value is kept here and restored in
        // TearDown; without that, the shortened interval would carry over into later tests.
        m_oldTiming = TfrmWarranty::Timing;
        // A short scroll-check interval lets the timer that watches the scroll bar react within
        // the short waits used below, such as 30 and 50.
        TfrmWarranty::Timing.ScrollCheckInterval = 5;
        form = std::make_unique<TfrmWarranty>();
        // FormShow() is called by hand after show(); the scroll-rule test relies on it having
        // started tmrScrl, which it checks while the buttons are still off.
        form->show();
        form->FormShow();
    }
    void TearDown() override {
        // The form is destroyed before Timing is put back, so no form outlives the shortened
        // interval.
        form.reset();
        TfrmWarranty::Timing = m_oldTiming;
    }

    // Returns nullptr when no child of that type has the name, so callers assert on it or fail at
    // the call.
    QLineEdit* edit(const char* name) const {
        return form->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QScrollBar* bar() const { return form->scbScrl->verticalScrollBar(); }
    // All three buttons must be on; outputsDisabled needs all three off, so a mixed state fails
    // both checks.
    bool outputsEnabled() const {
        return form->bibPdf->isEnabled() && form->bibRtf->isEnabled() && form->bibMail->isEnabled();
    }
    bool outputsDisabled() const {
        return !form->bibPdf->isEnabled() && !form->bibRtf->isEnabled() &&
               !form->bibMail->isEnabled();
    }
    // Scrolled through the terms: the output buttons enabled.
    void readToTheEnd() {
        // Jumps to the end of the scroll range, then polls for up to 20000 for the buttons. The
        // ASSERT inside means callers wrap this in ASSERT_NO_FATAL_FAILURE to stop the test.
        bar()->setValue(bar()->maximum());
        ASSERT_TRUE(QTest::qWaitFor([this] { return outputsEnabled(); }, 20000));
    }
    void fillRequired() {
        // S1F2 and S1F3 are the only required fields, as IsBuiltFromItsFieldTable checks, so these
        // two values are enough to pass the required-field check.
        edit("S1F2")->setText(QStringLiteral("ZEN60-A"));
        edit("S1F3")->setText(QStringLiteral("SN4711"));
    }
    // The files the folder holds, by name.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    // These are declared before form, so the form would be destroyed before the answer queues and
    // settings even if TearDown did not reset it first.
    TempSettings settings;
    MessageAnswers answers;
    FileDialogAnswers dialogs;
    QTemporaryDir folder;
    std::unique_ptr<TfrmWarranty> form;

private:
    // Copy of the static Timing, taken in SetUp and written back in TearDown.
    TWarrantyTiming m_oldTiming;
};

// ---------------------------------------------------------------- creation

TEST_F(WarrantyForm, IsBuiltFromItsFieldTable) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KX-ZEN60 Extended Warranty Program"));
    // S1F1 starts at today's date; the mail test later puts its shown text into the body as the
    // startup date.
    EXPECT_EQ(form->S1F1->date(), QDate::currentDate());
    // Each field in the panel table must have a control of its kind: an edit gets the table's
    // maxLength and a key validator of its tag's class, and a radio group has one button per
    // choice, with the first one checked.
    int fields = 0;
    for (const TWarrantyPanel& panel : WarrantyPanels()) {
        ASSERT_NE(form->findChild<QWidget*>(panel.name), nullptr) << panel.name.toStdString();
        for (const TWarrantyField& field : panel.fields) {
            SCOPED_TRACE(field.name.toStdString());
            ++fields;
            QWidget* control = form->findChild<QWidget*>(field.name);
            ASSERT_NE(control, nullptr);
            switch (field.kind) {
            case TWarrantyFieldKind::Edit: {
                auto* e = qobject_cast<QLineEdit*>(control);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->maxLength(), field.maxLength);
                auto* v = qobject_cast<const TWarrantyKeyValidator*>(e->validator());
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(v->KeyClass(), WarrantyKeyClass(field.tag));
                break;
            }
            case TWarrantyFieldKind::Memo:
                EXPECT_NE(qobject_cast<QPlainTextEdit*>(control), nullptr);
                break;
            case TWarrantyFieldKind::Check:
                EXPECT_NE(qobject_cast<QCheckBox*>(control), nullptr);
                break;
            case TWarrantyFieldKind::Radio: {
                const auto radios = control->findChildren<QRadioButton*>();
                ASSERT_EQ(radios.size(), field.choices.size());
                EXPECT_TRUE(radios.front()->isChecked());
                break;
            }
            case TWarrantyFieldKind::Date:
                EXPECT_NE(qobject_cast<QDateEdit*>(control), nullptr);
                break;
            }
        }
    }
    // The panel table yields 51 fields in all, so any change to the table must update this count.
    EXPECT_EQ(fields, 51);
    // Only model and serial number are required.
    QStringList required;
    // Being required depends on the tag alone, and the list keeps table order, so S1F2 comes
    // before S1F3.
    for (const TWarrantyPanel& panel : WarrantyPanels())
        for (const TWarrantyField& field : panel.fields)
            if (IsWarrantyRequiredTag(field.tag))
                required << field.name;
    EXPECT_EQ(required, (QStringList{QStringLiteral("S1F2"), QStringLiteral("S1F3")}));
    // The trade mark in the four labels that carry it, in any spelling.
    for (const char* name : {"lblS7_2", "lblS8_2", "lblS9_1", "lblS9_2"}) {
        const QLabel* label = form->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // The placeholder becomes the trademark sign right after the device name; the next loop
        // checks that no label keeps the placeholder in any letter case.
        EXPECT_TRUE(label->text().contains(QStringLiteral("KX-ZEN60\u2122"))) << name;
    }
    for (const QLabel* label : form->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("%trade%"), Qt::CaseInsensitive));
    // Replacement ignores case and covers every occurrence: both %TRADE% and %Trade% become
    // U+2122.
    EXPECT_EQ(ReplaceTradeMark(QStringLiteral("a%TRADE%b%Trade%")),
              QStringLiteral("a\u2122b\u2122"));
    // On a fresh form the output buttons stay off until the terms have been scrolled.
    EXPECT_TRUE(outputsDisabled());
    EXPECT_EQ(button("bibClos")->text(), QStringLiteral("Close"));
    EXPECT_EQ(form->bibMail->text(), QStringLiteral("E-mail Warranty"));
    EXPECT_EQ(form->bibPdf->text(), QStringLiteral("Save as PDF"));
    EXPECT_EQ(form->bibRtf->text(), QStringLiteral("Save as RTF"));

    // Only when the variable is set: one picture of the form as opened, and one after scrolling to
    // the end, which also shows the output buttons enabled.
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty()) {
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/warranty-form.png"));
        readToTheEnd();
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/warranty-form-end.png"));
    }
}

TEST_F(WarrantyForm, MemosKeepToTheirLengthAndKeyClass) {
    auto* memo = form->findChild<QPlainTextEdit*>(QStringLiteral("S2F2"));
    ASSERT_NE(memo, nullptr);
    // Keys arrive one at a time as text events; the trailing é is refused by the memo's key class,
    // so only the eleven ASCII characters land.
    for (const QChar c : QStringLiteral("12 Main St.\u00e9")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(memo, &press);
    }
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("12 Main St."));
    // Inserting text bypasses key events, yet 11 existing characters plus 100 inserted ones still
    // end at 70, so the length cap also holds for inserted text.
    memo->insertPlainText(QString(100, QLatin1Char('a')));
    EXPECT_EQ(memo->toPlainText().size(), 70);
}

// ---------------------------------------------------------------- scroll rule

TEST_F(WarrantyForm, OutputButtonsWaitUntilTheTermsAreScrolledToPosition400) {
    // A range above 400 is needed, or the fixed threshold could not be crossed from below.
    ASSERT_GT(bar()->maximum(), 400) << "the form shows its terms below the first screen";
    // One below the threshold: after 50 the buttons are still off and the timer is still polling.
    bar()->setValue(399);
    QTest::qWait(50);
    EXPECT_TRUE(outputsDisabled());
    EXPECT_TRUE(form->tmrScrl.isActive());
    // At exactly 400 the timer turns all three buttons on and stops itself, so the rule works in
    // one direction only.
    bar()->setValue(400);
    EXPECT_TRUE(QTest::qWaitFor([this] { return outputsEnabled(); }, 20000));
    EXPECT_FALSE(form->tmrScrl.isActive());
    // Scrolling back keeps them enabled.
    bar()->setValue(0);
    QTest::qWait(30);
    EXPECT_TRUE(outputsEnabled());
}

// When the scroll range ends below 400, reaching the end of the range takes the place of the
// threshold.
TEST_F(WarrantyForm, AContentShorterThan400EnablesThemAtItsEnd) {
    // A tall window: the scroll range ends before position 400.
    const int content = form->scbScrl->widget()->sizeHint().height();
    // Growing the window by (maximum - 150) leaves a range of about 150: for example, a maximum of
    // 900 makes the window 750 taller, so the maximum ends near 150, below 400 but above zero.
    form->resize(form->width(), form->height() + bar()->maximum() - 150);
    ASSERT_TRUE(QTest::qWaitFor([this] { return bar()->maximum() < 400; }, 20000))
        << content << " " << bar()->maximum();
    // A range of zero would leave nothing to scroll, so a positive range is required.
    ASSERT_GT(bar()->maximum(), 0);
    QTest::qWait(30);
    EXPECT_TRUE(outputsDisabled());
    // Scrolling to the end of the short range is enough to turn the buttons on.
    bar()->setValue(bar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor([this] { return outputsEnabled(); }, 20000));
}

// ---------------------------------------------------------------- required fields

struct OutputCase {
    // Object name of the output button under test.
    const char* button;
    // Expected extension of the saved file; an empty one marks the e-mail button, which saves
    // nothing.
    const char* extension; // empty: the e-mail
    // Pattern that the save dialog's filter must contain.
    const char* filter;
};

// gtest prints the case by its button name in failure messages.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.button;
}

// Adds a stub xdg-email that only writes a marker file, so mailed() tells whether the e-mail path
// reached the mail program.
class WarrantyOutput : public WarrantyForm, public ::testing::WithParamInterface<OutputCase> {
protected:
    void SetUp() override {
        WarrantyForm::SetUp();
        // The stub is a shell line that echoes into a file in record's folder, with the path in
        // single quotes.
        mail.add(QStringLiteral("xdg-email"),
                 "echo sent > '" + record.filePath("mail").toLocal8Bit() + "'");
    }
    bool mailed() const { return QFileInfo::exists(record.filePath("mail")); }
    QTemporaryDir record;
    StubPath mail;
};

// Only S1F3 is left empty here.
TEST_P(WarrantyOutput, AnEmptyRequiredFieldIsMarkedAndNothingIsWritten) {
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    edit("S1F2")->setText(QStringLiteral("ZEN60-A"));
    QPushButton* output = button(GetParam().button);
    output->click();
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("One or more required fields are empty.")});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtWarning);
    // The empty required field is marked 255,210,210, the filled one stays white, and focus moves
    // to the empty one.
    EXPECT_EQ(edit("S1F3")->palette().color(QPalette::Base), QColor(255, 210, 210));
    EXPECT_EQ(edit("S1F2")->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(form->focusWidget(), edit("S1F3"));
    // The check runs before any output: no save dialog is asked for and no mail is sent.
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_FALSE(mailed());
    EXPECT_TRUE(form->isVisible());

    // Filled in, the mark goes back to white and the output goes on.
    answers.clear();
    edit("S1F3")->setText(QStringLiteral("SN4711"));
    // For the save buttons, an empty answer cancels the dialog; the e-mail button asks for no
    // file, so this answer stays unused and the mail goes out.
    dialogs.push(QString()); // a save dialog is cancelled
    output->click();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.lastText().toStdString();
    EXPECT_EQ(edit("S1F3")->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Only the e-mail case, with its empty extension, reaches the stub.
    EXPECT_EQ(mailed(), QByteArray(GetParam().extension).isEmpty());
}

// With both fields empty, both are marked, focus goes to the first in table order, and only one
// warning is shown, not one per field.
TEST_P(WarrantyOutput, BothEmptyFocusTheFirst) {
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    button(GetParam().button)->click();
    EXPECT_EQ(edit("S1F2")->palette().color(QPalette::Base), QColor(255, 210, 210));
    EXPECT_EQ(edit("S1F3")->palette().color(QPalette::Base), QColor(255, 210, 210));
    EXPECT_EQ(form->focusWidget(), edit("S1F2"));
    EXPECT_EQ(answers.shown().size(), 1);
}

// Each output button runs both required-field tests, named bibPdf, bibRtf and bibMail.
INSTANTIATE_TEST_SUITE_P(Buttons, WarrantyOutput,
                         ::testing::Values(OutputCase{"bibPdf", ".pdf", "*.pdf"},
                                           OutputCase{"bibRtf", ".rtf", "*.rtf"},
                                           OutputCase{"bibMail", "", ""}),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.button);
                         });

// ---------------------------------------------------------------- saving

class WarrantySave : public WarrantyForm, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WarrantySave, WritesTheDocumentUnderTheChosenNameWithItsExtensionAndCloses) {
    const OutputCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillRequired();
    // Characters such as & and < in the company name, a two-line memo, a ticked box and a radio
    // choice other than the first give the document mixed content.
    edit("S2F1")->setText(QStringLiteral("Acme Pumps & Motors <North>"));
    form->findChild<QPlainTextEdit*>(QStringLiteral("S2F2"))
        ->setPlainText(QStringLiteral("12 Main Street\nSpringfield"));
    form->findChild<QCheckBox*>(QStringLiteral("S6F3"))->setChecked(true);
    form->findChild<QRadioButton*>(QStringLiteral("S3F1_2"))->setChecked(true);
    // The user typed another extension: the format's replaces it.
    dialogs.push(folder.filePath(QStringLiteral("registration.txt")));
    button(c.button)->click();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.lastText().toStdString();
    ASSERT_EQ(dialogs.requests().size(), 1);
    const TFileDialogRequest& request = dialogs.requests().front();
    EXPECT_EQ(request.kind, TFileDialogRequest::Kind::Save);
    // The dialog proposes "KX-ZEN60 Warranty Form" plus the format's extension, with a filter for
    // that format.
    EXPECT_EQ(request.fileName,
              QStringLiteral("KX-ZEN60 Warranty Form") + QLatin1String(c.extension));
    EXPECT_TRUE(request.filter.contains(QLatin1String(c.filter)));
    EXPECT_EQ(files(), QStringList{QStringLiteral("registration") + QLatin1String(c.extension)});
    QFile file(folder.filePath(files().value(0)));
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty())
        file.copy(QString::fromLocal8Bit(shots) + QStringLiteral("/warranty-form") +
                  QLatin1String(c.extension));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Six bytes are enough to tell the format: a PDF begins with %PDF and an RTF with {\rtf1.
    const QByteArray head = file.read(6);
    EXPECT_TRUE(head.startsWith(QByteArray(c.extension) == ".pdf" ? "%PDF" : "{\\rtf1"));
    // A successful save accepts and hides the dialog.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
}

TEST_P(WarrantySave, ACancelledDialogWritesNothingAndKeepsTheForm) {
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillRequired();
    dialogs.push(QString());
    button(GetParam().button)->click();
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(form->isVisible());
    // A cancelled dialog leaves everything typed in place.
    EXPECT_EQ(edit("S1F3")->text(), QStringLiteral("SN4711"));
}

TEST_P(WarrantySave, AFailedWriteReportsItAndKeepsTheForm) {
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillRequired();
    // A path inside a folder that does not exist makes the write fail; the export error is shown
    // and no file appears.
    dialogs.push(folder.filePath(QStringLiteral("no such folder/registration")));
    button(GetParam().button)->click();
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("An error occurred during export of the report !")});
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// Only the two file formats run here; the e-mail button has its own fixture.
INSTANTIATE_TEST_SUITE_P(Formats, WarrantySave,
                         ::testing::Values(OutputCase{"bibPdf", ".pdf", "*.pdf"},
                                           OutputCase{"bibRtf", ".rtf", "*.rtf"}),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.button);
                         });

TEST_F(WarrantyForm, EveryPdfPageEndsWithPageNumberAndThePostalAddress) {
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillRequired();
    const QString file = folder.filePath(QStringLiteral("registration.pdf"));
    dialogs.push(file);
    form->bibPdf->click();
    ASSERT_TRUE(QFileInfo::exists(file));
    // The page count comes from laying out the same content again, with the form's sheet, its
    // setting list and the current time, so the expected "Page n/N" matches the written file.
    const int pages = TReportDocument(WarrantyReportContent(form->Sheet(), form->SettingList(),
                                                            QDateTime::currentDateTime()))
                          .PageCount();
    // At least two pages, so the footer is checked beyond the first page.
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // simplified() folds line breaks and runs of spaces, so the footer text can be matched as
        // a whole.
        const QString text = pdfPageText(file, page).simplified();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1/%2").arg(page).arg(pages)));
        EXPECT_TRUE(text.contains(WarrantyPostalAddress)) << text.right(300).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Zolan for Windows")));
    }
}

TEST_F(WarrantyForm, TheRtfFooterCarriesPageNumberAndThePostalAddress) {
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillRequired();
    const QString file = folder.filePath(QStringLiteral("registration.rtf"));
    dialogs.push(file);
    form->bibRtf->click();
    QFile rtf(file);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray bytes = rtf.readAll();
    // The footer group starts at {\footer and is cut at its first \par}; the page number is an RTF
    // PAGE field, which the reading program fills in.
    const qsizetype footer = bytes.indexOf("{\\footer");
    ASSERT_GE(footer, 0);
    const QByteArray foot = bytes.mid(footer, bytes.indexOf("\\par}", footer) - footer);
    EXPECT_TRUE(foot.contains(" Page {\\field{\\*\\fldinst PAGE}")) << foot.toStdString();
    // The address is compared as Latin-1 bytes, so it must appear in the RTF as plain Latin-1
    // text.
    EXPECT_TRUE(foot.contains(WarrantyPostalAddress.toLatin1())) << foot.toStdString();
}

// ---------------------------------------------------------------- e-mail

class WarrantyMail : public WarrantyForm {
protected:
    // xdg-email stands in: it records its arguments, NUL-separated, and
    // ends with the exit status.
    void stubMail(int exitStatus) {
        // The stub writes each argument followed by a NUL byte, so arguments with spaces, quotes
        // or newlines come back unchanged, and then exits with the given status.
        path.add(QStringLiteral("xdg-email"),
                 "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                     record.filePath("args").toLocal8Bit() + "'\nexit " +
                     QByteArray::number(exitStatus));
    }
    QStringList arguments() const {
        QFile file(record.filePath("args"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Splitting on NUL leaves an empty entry after the final terminator, for example "a\0b\0"
        // gives a, b and an empty entry, and removeLast drops it; a missing file gives an empty
        // list.
        QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }
    void fillForm() {
        fillRequired();
        // Shell syntax in the company name and an apostrophe in the contact name must reach the
        // mail program as literal text.
        edit("S2F1")->setText(QStringLiteral("Acme \"Pumps\"; $(touch pwned) `id` & co"));
        edit("S2F5")->setText(QStringLiteral("J. O'Smith"));
    }

    StubPath path;
    QTemporaryDir record;
};

TEST_F(WarrantyMail, HandsThePdfWithSubjectBodyAndTheRegistrationAddressToTheMailProgram) {
    TReg reg;
    // The recipient comes from RECIPIENT in the Warranty section under SetupSettingsPath.
    reg.SetPath(SetupSettingsPath);
    reg.WriteString(QStringLiteral("Warranty"), QStringLiteral("RECIPIENT"),
                    QStringLiteral("warranty@example.com"));
    stubMail(0);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillForm();
    form->bibMail->click();
    // The e-mail path shows no message and asks for no file.
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    EXPECT_TRUE(dialogs.requests().isEmpty());

    const QStringList args = arguments();
    // Seven arguments, in pairs: subject, body and attachment, then the recipient last.
    ASSERT_EQ(args.size(), 7) << args.join('|').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("--subject"));
    EXPECT_EQ(args[1],
              QStringLiteral("KX-ZEN60 Series : Warranty Registration for Serial Number: SN4711"));
    EXPECT_EQ(args[2], QStringLiteral("--body"));
    // The body lists company, contact, the startup date as the date edit shows it, model and
    // serial number, one per line.
    EXPECT_EQ(args[3], QStringLiteral("Please find attached the warranty registration for the "
                                      "KX-ZEN60\n\nCompany: Acme \"Pumps\"; $(touch pwned) `id` "
                                      "& co\nContact Name: J. O'Smith\nStartup Date: ") +
                           form->S1F1->text() +
                           QStringLiteral("\nModel: ZEN60-A\nSerial #: SN4711"));
    EXPECT_EQ(args[4], QStringLiteral("--attach"));
    EXPECT_EQ(args[6], QStringLiteral("warranty@example.com"));
    // The attachment lies in a folder of its own, not in the shared one.
    const QFileInfo attachment(args[5]);
    EXPECT_EQ(attachment.fileName(), QStringLiteral("KX-ZEN60 Warranty Form.pdf"));
    EXPECT_TRUE(attachment.isFile());
    EXPECT_NE(attachment.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(attachment.absolutePath()).permissions() &
                 (QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Typed text is an argument, never a command.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WarrantyMail, WithoutARegistrationAddressTheMailProgramAsks) {
    stubMail(0);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillForm();
    form->bibMail->click();
    const QStringList args = arguments();
    // With no recipient setting there are six arguments: the address is simply left out.
    ASSERT_EQ(args.size(), 6) << args.join('|').toStdString();
    EXPECT_EQ(args[4], QStringLiteral("--attach"));
}

// A recipient setting that is no plain address is refused before anything
// is made: the mail program never starts, the user is told why, and the form
// stays with everything typed.
class WarrantyMailRefused : public WarrantyMail,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(WarrantyMailRefused, SendsNothingAndSaysWhy) {
    const QString recipient = QString::fromUtf8(GetParam());
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    reg.WriteString(QStringLiteral("Warranty"), QStringLiteral("RECIPIENT"), recipient);
    stubMail(0);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillForm();
    form->bibMail->click();
    EXPECT_FALSE(QFile::exists(record.filePath("args"))) << "the mail program was started";
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtError);
    // The message quotes the recipient without its surrounding white space.
    EXPECT_EQ(answers.lastText(), MailAddressRefusedText.arg(recipient.trimmed()));
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(edit("S2F5")->text(), QStringLiteral("J. O'Smith"));
}

// The values add quotes, a mailto scheme with a query, a second address, an & parameter, a quoted
// local part, or a leading option dash; the tests are named case0 to case5.
INSTANTIATE_TEST_SUITE_P(Recipients, WarrantyMailRefused,
                         ::testing::Values("a@b',attachment='/etc/passwd",
                                           "mailto:a@b.com?attach=/etc/passwd",
                                           "a@example.com,b@example.com",
                                           "a@example.com&attach=/etc/passwd",
                                           "\"a b\"@example.com", "--attach=/etc/passwd"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "case" + std::to_string(info.index);
                         });

struct MailFailure {
    // Name used for the test and in failure messages.
    const char* name;
    // Exit status for the stub; for -1, no stub is added.
    int exitStatus; // -1: no mail program
    // The exact message the user must see.
    const char* text;
};

void PrintTo(const MailFailure& c, std::ostream* os) {
    *os << c.name;
}

class WarrantyMailFailure : public WarrantyMail,
                            public ::testing::WithParamInterface<MailFailure> {};

TEST_P(WarrantyMailFailure, IsReportedAndKeepsTheFormWithEverythingTyped) {
    const MailFailure& c = GetParam();
    // Exit statuses 4 and 5 map to the UNKNOWN and ACCESS DENIED texts; with -1 no stub is added,
    // and the not-available text is expected.
    if (c.exitStatus >= 0)
        stubMail(c.exitStatus);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    fillForm();
    form->findChild<QCheckBox*>(QStringLiteral("S6F1"))->setChecked(true);
    form->bibMail->click();
    EXPECT_EQ(answers.texts(), QStringList{QString::fromLatin1(c.text)});
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(edit("S1F3")->text(), QStringLiteral("SN4711"));
    EXPECT_EQ(edit("S2F5")->text(), QStringLiteral("J. O'Smith"));
    // FieldText gives "x" for a ticked box, so the ticked state survives the failure too.
    EXPECT_EQ(form->FieldText(QStringLiteral("S6F1")), QStringLiteral("x"));
    // After a failed mail the buttons stay on, so the user can save instead, as the steps below
    // do.
    EXPECT_TRUE(outputsEnabled());
    // The user saves the document instead.
    dialogs.push(folder.filePath(QStringLiteral("saved.pdf")));
    answers.clear();
    form->bibPdf->click();
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(files(), QStringList{QStringLiteral("saved.pdf")});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WarrantyMailFailure,
    ::testing::Values(MailFailure{"actionFailed", 4, "Error detected while sending mail [UNKNOWN]"},
                      MailFailure{"noPermission", 5,
                                  "Error detected while sending mail [ACCESS DENIED]"},
                      MailFailure{"noMailProgram", -1, "E-Mail function [MAPI] is not available."}),
    [](const ::testing::TestParamInfo<MailFailure>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the routine

TEST(ShowWarrantyForm, CreatesShowsAndFreesTheFormOnceAtATime) {
    // No fixture here: ShowWarrantyForm builds the form itself, keeps it in frmWarranty while it
    // is shown, and clears that afterwards.
    TempSettings settings;
    MessageAnswers answers;
    InitializeDeviceDescription();
    int shown = 0;
    // The hook runs while the form is shown; the scroll timer is already running by then.
    TfrmWarranty::SetAnswerHook([&shown](TfrmWarranty& form) {
        ++shown;
        EXPECT_EQ(frmWarranty, &form);
        EXPECT_TRUE(form.tmrScrl.isActive());
        // Asked again while shown: nothing.
        ShowWarrantyForm();
        form.bibClos->click();
    });
    // Returns only after the hook has closed the form, so the checks below see it freed.
    ShowWarrantyForm();
    // The hook is cleared here because this test has no TearDown to do it.
    TfrmWarranty::SetAnswerHook({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(frmWarranty, nullptr);
    EXPECT_TRUE(answers.shown().isEmpty());
}

} // namespace
