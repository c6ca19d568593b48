/*
 * Checks the message hook. Inside a MessageAnswers, each ShowMessage is recorded with its kind,
 * text and buttons, and is answered from the pushed answers in order, then from a default. Beep is
 * only counted, and FatalError shows one error box and throws FatalErrorException. Outside a
 * MessageAnswers, a box fails the test without stopping it.
 */
#include "Messages.h"
#include "MessageAnswers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(Messages, PresetAnswersInOrderThenTheDefault) {
    MessageAnswers answers;
    answers.push(mrNo);
    answers.push(mrCancel);
    EXPECT_EQ(ShowMessage(TMsgDlgType::mtConfirmation, QStringLiteral("Save?"), mbYesNoCancel),
              mrNo);
    EXPECT_EQ(ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Sure?"), mbOKCancel), mrCancel);
    // The pushed answers are used up and no default is set yet, so this OK-only box gets mrOk and
    // is recorded with mbOK as its buttons.
    EXPECT_EQ(ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Done.")), mrOk);
    answers.setDefaultAnswer(mrYes);
    EXPECT_EQ(ShowMessage(TMsgDlgType::mtConfirmation, QStringLiteral("Again?"), mbYesNo), mrYes);

    ASSERT_EQ(answers.shown().size(), 4);
    EXPECT_EQ(answers.texts(), (QStringList{"Save?", "Sure?", "Done.", "Again?"}));
    EXPECT_EQ(answers.shown().at(0).kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(answers.shown().at(0).buttons, mbYesNoCancel);
    EXPECT_EQ(answers.shown().at(2).buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(answers.lastText(), "Again?");
}

TEST(Messages, BeepsAreCountedNotShown) {
    MessageAnswers answers;
    Beep();
    Beep();
    EXPECT_EQ(answers.beeps(), 2);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(Messages, FatalErrorShowsAnErrorBoxThenEnds) {
    MessageAnswers answers;
    try {
        FatalError(QStringLiteral("Parameter table corrupt."));
        // Reached only if FatalError returns instead of throwing.
        FAIL() << "FatalError returned";
    } catch (const FatalErrorException& e) {
        EXPECT_EQ(e.message, "Parameter table corrupt.");
    }
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).kind, TMsgDlgType::mtError);
    EXPECT_EQ(answers.shown().at(0).text, "Parameter table corrupt.");
    EXPECT_EQ(answers.shown().at(0).buttons, TMsgDlgButtons(mbOK));
}

TEST(Messages, AnUnansweredBoxFailsTheTestInsteadOfBlocking) {
    // Outside a MessageAnswers the common test hook is in force.
    EXPECT_NONFATAL_FAILURE(ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Nobody asked")),
                            "Nobody asked");
    int answer = -1;
    // The assignment inside the macro keeps the answer, which for an OK/Cancel box is mrCancel.
    EXPECT_NONFATAL_FAILURE(
        answer = ShowMessage(TMsgDlgType::mtConfirmation, QStringLiteral("Go?"), mbOKCancel),
        "unexpected message box");
    EXPECT_EQ(answer, mrCancel);
}

} // namespace
