// Minimise and restore of modal feature windows, and the file-error warning.

#include "WindowHelpers.h"
#include "MessageAnswers.h"

#include <QDialog>
#include <QMainWindow>
#include <gtest/gtest.h>

// ReportFileError returns its argument. Only when that argument is true does it show one warning
// box with the text "FILE ERROR!" and only an OK button.
TEST(WindowHelpersTest, ReportFileError) {
    MessageAnswers answers;
    EXPECT_FALSE(ReportFileError(false));
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(ReportFileError(true));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("FILE ERROR!"));
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.shown()[0].buttons, static_cast<TMsgDlgButtons>(mbOK));
}

// The call counts as handled only for a minimise command, with low bits ignored, while a modal
// dialog is up and the main window is shown. Restore, other commands, a dialog that is not modal,
// a hidden main window and a null window all give false.
TEST(WindowHelpersTest, MinimizeAndRestoreWhileAModalWindowIsUp) {
    QMainWindow main;
    QDialog dialog(&main);
    struct Case {
        const char* name;
        bool mainShown, modal;
        int command;
        bool handled;
    };
    const Case cases[] = {
        {"minimise, modal, main window shown", true, true, ScMinimize, true},
        {"minimise with low bits set", true, true, ScMinimize | 0x3, true},
        {"restore", true, true, ScRestore, false},
        {"another command", true, true, 0xF060, false},
        {"a window that is not modal", true, false, ScMinimize, false},
        {"no main window shown", false, true, ScMinimize, false},
    };
    for (const Case& c : cases) {
        main.setVisible(c.mainShown);
        dialog.setModal(c.modal);
        // The dialog is shown before each case and hidden after it, so every case starts with the
        // same visibility.
        dialog.show();
        EXPECT_EQ(HandleMinimizeRestore(&dialog, c.command), c.handled) << c.name;
        dialog.hide();
    }
    EXPECT_FALSE(HandleMinimizeRestore(nullptr, ScMinimize));
}
