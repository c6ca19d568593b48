// Searching the parameter list: the search box of the Parameters page, the
// search window, and the search text kept between runs.

#include "CustomRegistry.h"
#include "ParameterPageFixture.h"
#include "ValueAccess.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using ParameterSearchTest = ParameterPageFixture;

namespace {

// Runs the action once the next modal window is up (the search window's
// exec() would otherwise wait for a user); a window that never comes fails.
void whenModal(std::function<void(TSearchIt&)> action) {
    // The zero-delay timer fires only once the event loop runs again, which for a modal window
    // happens inside its exec(). The action must therefore be armed before the command that opens
    // the window, and it then runs while that window is up.
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<TSearchIt*>(QApplication::activeModalWidget());
        // When the active modal widget is not a TSearchIt, or there is none, the failure is
        // recorded and the action is skipped rather than called on a null window.
        if (!window) {
            ADD_FAILURE() << "the search window is not shown";
            return;
        }
        action(*window);
    });
}

} // namespace

// Typing alone, with no Enter, switches MainViewMode to search and copies the box text into
// SearchText.
TEST_F(ParameterSearchTest, TypingFiltersWithoutRegardToCase) {
    QTest::keyClicks(page().SearchEdit, QStringLiteral("rtd"));
    EXPECT_EQ(MainViewMode, mvmSearch);
    EXPECT_EQ(SearchText, QStringLiteral("rtd"));
    const QStringList rows = listed();
    // Found by title in any case, and by the item text of the value alone.
    for (const char* number : {"F002", "F033", "F049", "F050", "F094"})
        EXPECT_TRUE(rows.contains(QString::fromLatin1(number))) << number;
    // "Stator Phase A1 Type" with the value "Off" holds no "rtd".
    EXPECT_FALSE(rows.contains(QStringLiteral("F001")));
    // The model is the cross-check: a row must be listed exactly when its pgcPRMSEARCH text holds
    // "RTD" in any case and its pgcCTRLMODE0 value is "4". A matching row with another value there
    // must stay hidden.
    for (int r = 0; r < model().rowCount(); ++r) {
        const ParameterGridRow& gr = model().Row(r);
        const bool holds = gr[pgcPRMSEARCH].contains(QStringLiteral("RTD"), Qt::CaseInsensitive);
        EXPECT_EQ(rows.contains(gr[pgcParameterNumber]), holds && gr[pgcCTRLMODE0] == "4")
            << gr[pgcParameterNumber].toStdString();
    }
    // The search spans every group, whatever node is chosen.
    EXPECT_TRUE(rows.contains(QStringLiteral("F094")));
    // The tree keeps state index 1 chosen even though the list spans all groups.
    EXPECT_EQ(tree().SelectedStateIndex(), 1);
}

TEST_F(ParameterSearchTest, WildcardCharactersChangeNothing) {
    QLineEdit* box = page().SearchEdit;
    QTest::keyClicks(box, QStringLiteral("Relay"));
    const QStringList relays = listed();
    ASSERT_FALSE(relays.isEmpty());
    // The box drops typed '#' and '_', so its text stays "Relay" and the listed rows do not
    // change.
    QTest::keyClicks(box, QStringLiteral("#_"));
    EXPECT_EQ(box->text(), QStringLiteral("Relay"));
    EXPECT_EQ(listed(), relays);
    // Pasted text loses them as well.
    box->clear();
    // insert() stands for a paste: both characters are stripped from inserted text too, so
    // "#Re_lay#" becomes "Relay".
    box->insert(QStringLiteral("#Re_lay#"));
    EXPECT_EQ(box->text(), QStringLiteral("Relay"));
    EXPECT_EQ(listed(), relays);
    // Other pattern characters are plain text: nothing holds them.
    for (const char* pattern : {"Relay*", "Rel?y", "R%", "[R]elay"}) {
        box->setText(QString::fromLatin1(pattern));
        EXPECT_TRUE(listed().isEmpty()) << pattern;
    }
}

TEST_F(ParameterSearchTest, ClearingTheBoxListsEveryVisibleRow) {
    QTest::keyClicks(page().SearchEdit, QStringLiteral("Baud"));
    EXPECT_EQ(listed(), QStringList{"F086"});
    // The delete button empties the box but keeps the search view. Empty text then lists 98 rows.
    QTest::mouseClick(page().btnSearchDelete, Qt::LeftButton);
    EXPECT_TRUE(page().SearchEdit->text().isEmpty());
    EXPECT_EQ(MainViewMode, mvmSearch);
    EXPECT_EQ(listed().size(), 98); // all but the two advanced rows
    // Choosing a group leaves the search.
    tree().setCurrentItem(tree().Node(2));
    EXPECT_EQ(MainViewMode, mvmProgram);
    EXPECT_EQ(listed().size(), 6);
}

TEST_F(ParameterSearchTest, ClickingTheBoxSwitchesToTheSearchView) {
    // The text is set without typing, and choosing node 3 then puts the page in program mode. A
    // click in the box alone returns to search mode and applies the kept "Trip Time" again.
    page().SearchEdit->setText(QStringLiteral("Trip Time"));
    tree().setCurrentItem(tree().Node(3));
    ASSERT_EQ(MainViewMode, mvmProgram);
    QTest::mouseClick(page().SearchEdit, Qt::LeftButton);
    EXPECT_EQ(MainViewMode, mvmSearch);
    EXPECT_EQ(listed(), QStringList({"F063", "F070", "F079"}));
}

TEST_F(ParameterSearchTest, SearchWindowOffersTheSuggestionsAndStartsWithTheLastText) {
    TSearchIt& window = *SearchIt();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Parameter Search"));
    QStringList items;
    for (int i = 0; i < window.SearchBox->count(); ++i)
        items << window.SearchBox->itemText(i);
    // The suggestions are a fixed list in this order; the editable box still takes any other text.
    EXPECT_EQ(items, QStringList({"%", "A.", "Analog", "CT", "Current", "Phase", "Relay", "RTD",
                                  "Stator", "Temperature", "Time", "Trip"}));
    EXPECT_TRUE(window.SearchBox->isEditable());
    EXPECT_EQ(window.SearchBox->toolTip(),
              QStringLiteral("Enter text then press enter or search button"));
    EXPECT_EQ(window.SearchButton->text(), QStringLiteral("&Search"));
    EXPECT_EQ(window.F3OK->text(), QStringLiteral("&Close"));
    EXPECT_EQ(window.F3OK->toolTip(), QStringLiteral("Close window"));

    // show() copies SearchText into the box and resets SearchFound to 0, so a found flag left from
    // an earlier run does not survive a new showing.
    SearchText = QStringLiteral("Stator");
    SearchFound = 1;
    window.show();
    EXPECT_EQ(window.SearchBox->currentText(), QStringLiteral("Stator"));
    EXPECT_EQ(SearchFound, 0);
    window.hide();
}

TEST_F(ParameterSearchTest, SearchCommandFiltersByTheChosenText) {
    struct Case {
        const char* name;
        std::function<void(TSearchIt&)> answer;
        bool found;
    };
    // Search button and Enter accept "trip" and set SearchFound to 1. Close and Esc leave
    // SearchText at "Relay" and SearchFound at 0, even though "Analog" was typed.
    const Case cases[] = {
        {"Search button",
         [](TSearchIt& w) {
             w.SearchBox->setCurrentText(QStringLiteral("trip"));
             QTest::mouseClick(w.SearchButton, Qt::LeftButton);
         },
         true},
        {"Enter in the box",
         [](TSearchIt& w) {
             w.SearchBox->lineEdit()->selectAll();
             QTest::keyClicks(w.SearchBox->lineEdit(), QStringLiteral("trip"));
             QTest::keyClick(w.SearchBox->lineEdit(), Qt::Key_Return);
         },
         true},
        {"Close button",
         [](TSearchIt& w) {
             w.SearchBox->setCurrentText(QStringLiteral("Analog"));
             QTest::mouseClick(w.F3OK, Qt::LeftButton);
         },
         false},
        {"Esc",
         [](TSearchIt& w) {
             w.SearchBox->setCurrentText(QStringLiteral("Analog"));
             QTest::keyClick(&w, Qt::Key_Escape);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: welcome screen, node 1, empty box, program mode
        // and SearchText "Relay". Starting on the welcome screen lets the found cases prove that a
        // search moves MainPageControl to page 1.
        form->ShowWelcomeScreen();
        tree().setCurrentItem(tree().Node(1));
        page().SearchEdit->clear();
        MainViewMode = mvmProgram;
        SearchText = QStringLiteral("Relay");
        const QStringList before = listed();

        whenModal(c.answer);
        // trigger() returns only after the queued answer has closed the window, so the checks
        // below see the state that the window left.
        form->Command(QStringLiteral("search"))->trigger();
        // The search window is parented to the main form.
        EXPECT_EQ(SearchIt()->parentWidget(), form.get());
        EXPECT_EQ(SearchFound, c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(SearchText, QStringLiteral("trip"));
            EXPECT_EQ(page().SearchEdit->text(), QStringLiteral("trip"));
            EXPECT_EQ(MainViewMode, mvmSearch);
            EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
            const QStringList rows = listed();
            EXPECT_TRUE(rows.contains(QStringLiteral("F004")));  // "... Trip Temperature"
            EXPECT_TRUE(rows.contains(QStringLiteral("F082")));  // value "Any Trip"
            EXPECT_FALSE(rows.contains(QStringLiteral("F001"))); // no "trip"
        } else {
            EXPECT_EQ(SearchText, QStringLiteral("Relay"));
            EXPECT_TRUE(page().SearchEdit->text().isEmpty());
            EXPECT_EQ(MainViewMode, mvmProgram);
            EXPECT_EQ(form->MainPageControl->currentIndex(), 0);
            // A cancelled search leaves the listed rows exactly as they were before the window
            // opened.
            EXPECT_EQ(listed(), before);
        }
    }
}

TEST_F(ParameterSearchTest, StatusStripSearchPictureOpensTheSearchWindow) {
    ASSERT_TRUE(form->SearchPicture->isEnabled());
    whenModal([](TSearchIt& w) {
        w.SearchBox->setCurrentText(QStringLiteral("Baud"));
        QTest::mouseClick(w.SearchButton, Qt::LeftButton);
    });
    // The status strip picture opens the same modal window, and its search filters the page just
    // like the command does: "Baud" lists F086 alone.
    QTest::mouseClick(form->SearchPicture, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{"F086"});
}

TEST_F(ParameterSearchTest, SearchTextIsKeptWhenTheWindowCloses) {
    QTest::keyClicks(page().SearchEdit, QStringLiteral("Relay 2"));
    MessageAnswers answers;
    // close() returns true only because the confirmation is answered mrOk; after that the typed
    // text reads back from section FHIS, key SF.
    answers.push(mrOk); // "End Software?"
    EXPECT_TRUE(form->close());
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    // An empty default makes a missing key fail the comparison instead of matching.
    EXPECT_EQ(reg.ReadString(QStringLiteral("FHIS"), QStringLiteral("SF"), QString()),
              QStringLiteral("Relay 2"));
}
