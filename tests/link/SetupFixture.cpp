/*
 * Prepares each communication setup test. SetUp resets the shared device state and cuts the
 * window's reopen pause and the link's attempts to the minimum. It answers every error window from
 * the test's queue and builds the program link with the setup window on it. TearDown restores the
 * window's timing and stops any simulator. The helpers read and write stored link settings, start
 * a simulator and point the link at it, open the link from stored settings, wait for the window to
 * become active, and type into an edit as a user would before moving the focus away.
 */
#include "SetupFixture.h"

#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "LinkSettings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

void SetupFixture::SetUp() {
    InitializeDeviceDescription(); // also resets the shared state
    LinkFlags = {0, 0, 0};
    // The window's timing is saved for TearDown. A zero reopen pause and a single link attempt
    // make one failed read produce exactly one error window, without delay.
    m_oldTiming = TSerialSetup::Timing;
    TSerialSetup::Timing.ReopenPause = 0;
    RegisterLink::Timing.MaxAttempts = 1;
    ErrForm = new TErrForm;
    // Each error window is recorded and then answered from the front of the queue. With no answer
    // queued, the test fails and the window is aborted rather than left waiting.
    TErrForm::SetAnswerHook([this](TErrForm& form) {
        errorWindows.push_back({form.windowTitle(), form.Title->text(), form.ErrMes2->text(),
                                form.Ignore->isEnabled()});
        if (errorAnswers.empty()) {
            ADD_FAILURE() << "unexpected \"Error Detected\": " << qPrintable(form.ErrMes2->text());
            form.AbortB->click();
            return;
        }
        const ErrorAnswer answer = errorAnswers.front();
        errorAnswers.pop_front();
        switch (answer) {
        case ErrorAnswer::Retry:
            form.RetryB->click();
            break;
        case ErrorAnswer::Ignore:
            form.Ignore->click();
            break;
        case ErrorAnswer::Abort:
            form.AbortB->click();
            break;
        case ErrorAnswer::CloseBox:
            form.reject();
            break;
        }
    });
    // As the program's wiring answers link errors.
    ProgramLink = new RegisterLink;
    // Link errors go to the error window, whose answers come from the hook above.
    ProgramLink->hooks.answerError = AskErrorWindow;
    SerialSetup = new TSerialSetup(*ProgramLink);
    setup = SerialSetup;
}

void SetupFixture::TearDown() {
    TSerialSetup::Timing = m_oldTiming;
    if (sim)
        sim->stop();
}

void SetupFixture::setSetting(const QString& name, const QString& value) {
    WriteLinkSetting(name, value);
}

QString SetupFixture::setting(const QString& name) const {
    TReg reg;
    reg.SetPath(CommSetting::Path);
    return reg.ReadString(QStringLiteral("SETUP"), name, QStringLiteral("<none>"));
}

void SetupFixture::startSimulator(zen60sim::SimConfig config) {
    sim = std::make_unique<zen60sim::Simulator>(config);
    sim->addDevice(1);
    std::string error;
    ASSERT_TRUE(sim->start(&error)) << error;
    PointLinkAtSimulator(sim->port(), 400, config.medium == zen60sim::Medium::RtuOverTcp);
}

void SetupFixture::openLink() {
    setup->Load_Baud();
    setup->open_communications();
    ASSERT_TRUE(setup->IsConnected()) << qPrintable(answers.lastText());
}

void SetupFixture::showSetup() {
    setup->show();
    QApplication::setActiveWindow(setup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
}

void SetupFixture::typeAndLeave(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Selecting all and pressing Backspace empties the edit. The text is then typed key by key, so
    // the edit's key filter sees each character.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Any other focusable control takes the focus.
    QWidget* next = edit == setup->Address ? static_cast<QWidget*>(setup->TestCom)
                                           : static_cast<QWidget*>(setup->Address);
    // Moving the focus and handling the pending events triggers the edit's leave handling, which
    // normalises the text.
    next->setFocus();
    QCoreApplication::processEvents();
}
