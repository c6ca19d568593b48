// The Visual page: the terminal buttons over the picture, the grid search of
// an input's or relay's button, the Configuration window of the other
// terminals and of a right-clicked one, "Modify Setting" into the parameter
// window, and the hints from the current values.

#include "ShellFixture.h"

#include "Dlg1.h"
#include "GroupPrm2.h"
#include "ParameterFilterProxy.h"
#include "ParameterPage.h"
#include "ParameterRows.h"
#include "ProgramWiring.h"
#include "RowChecks.h"
#include "VisualSetupPage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <ostream>

namespace {

QString screenshotFolder() {
    const QByteArray dir = qgetenv("ZOLAN_SCREENSHOTS");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// What the Configuration window showed.
struct Shown {
    int times = 0;
    QString terminal, description, programmedFor;
    bool modifyVisible = false;
};

class VisualSetup : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        dialog = std::make_unique<TDlg1>();
        Dlg1 = dialog.get();
        group = std::make_unique<TGroupPrm2>();
        GroupPrm2 = group.get();
        start();
        // As after the program's start: rebuilt tables fill grid and tree.
        FormsCreated = 1;
        RebuildDeviceTables(1);
        form->Timer1.stop();
        form->Timer2.stop();
        ConnectGroupPrm2(*form);
        ParametersModified = 0;
    }
    void TearDown() override {
        TDlg1::SetAnswerHook({});
        TGroupPrm2::SetAnswerHook({});
        GroupPrm2 = nullptr;
        group.reset();
        Dlg1 = nullptr;
        dialog.reset();
        MainViewMode = 0;
        FormsCreated = 0;
        ShellFixture::TearDown();
    }

    TVisualSetupPage& page() { return *form->cxTabSheet4; }
    QPushButton* button(const char* name) {
        QPushButton* b = page().Button(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Records the Configuration window, then presses the button named.
    void answerDialog(Shown& shown, const char* press) {
        TDlg1::SetAnswerHook([&shown, press](TDlg1& w) {
            ++shown.times;
            shown.terminal = w.TERMINALTEXT->text();
            shown.description = w.TERMINALDESCRIPTION->text();
            shown.programmedFor = w.TERMINALPROGRAMMEDFOR->text();
            shown.modifyVisible = !w.PRGBUTTON->isHidden();
            w.findChild<QPushButton*>(QString::fromLatin1(press))->click();
        });
    }
    static int rowOf(const char* id) {
        for (int r = 1; r <= ParameterCount; ++r)
            if (ParameterTable[static_cast<std::size_t>(r)]->PARAMETER_ID == QLatin1String(id))
                return r;
        ADD_FAILURE() << id;
        return 0;
    }
    static void setMemory(const char* id, qint64 value) {
        ParameterTable[static_cast<std::size_t>(rowOf(id))]->Value_Index[ControlMode] =
            IntToFixed4(value);
    }

    MessageAnswers answers;
    std::unique_ptr<TDlg1> dialog;
    std::unique_ptr<TGroupPrm2> group;
};

// ---------------------------------------------------------------- the page

TEST_F(VisualSetup, TwentyFiveButtonsInSevenPanelsOverThePicture) {
    form->Command(QStringLiteral("VisualSetupBtn"))->trigger();
    EXPECT_EQ(form->MainPageControl->currentWidget(), &page());
    QWidget* picture = page().findChild<QWidget*>(QStringLiteral("TerminalPicture"));
    ASSERT_NE(picture, nullptr);
    const QList<QPushButton*> buttons = picture->findChildren<QPushButton*>();
    EXPECT_EQ(buttons.size(), 25);
    QStringList panels;
    for (const QFrame* f : picture->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        panels << f->objectName();
    panels.sort();
    EXPECT_EQ(panels, (QStringList{"TB1", "TB2", "TB3", "TB4", "TB5", "TB6", "TB7"}));
    for (QPushButton* b : buttons) {
        const QRect onPicture(b->mapTo(picture, QPoint(0, 0)), b->size());
        EXPECT_TRUE(picture->rect().contains(onPicture)) << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 12)
            << b->objectName().toStdString();
        for (QPushButton* other : buttons) {
            if (other != b) {
                EXPECT_FALSE(
                    onPicture.intersects(QRect(other->mapTo(picture, QPoint(0, 0)), other->size())))
                    << b->objectName().toStdString() << " " << other->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(button("ControlPower")->text(), QStringLiteral("Info"));
    EXPECT_EQ(button("ControlPower")->parentWidget()->objectName(), QStringLiteral("TB1"));
    EXPECT_EQ(button("RTD12")->text(), QStringLiteral("RTD 12"));
    EXPECT_EQ(button("RTD12")->property("Tag").toInt(), 12);
    EXPECT_EQ(button("RTD12")->parentWidget()->objectName(), QStringLiteral("TB4"));
    EXPECT_EQ(button("CT3")->parentWidget()->objectName(), QStringLiteral("TB7"));
    EXPECT_EQ(button("IN2")->text(), QStringLiteral("DI 2"));
    // At 1280 x 800 the whole picture shows without scrolling.
    form->resize(1280, 800);
    QCoreApplication::processEvents();
    auto* scroll = page().findChild<QScrollArea*>(QStringLiteral("TerminalScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    form->grab().save(screenshotFolder() + QStringLiteral("/visual-setup.png"));
    // The Configuration window with the longest text.
    TDlg1::SetAnswerHook([](TDlg1& w) {
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(screenshotFolder() + QStringLiteral("/visual-configuration.png"));
        EXPECT_GE(w.TERMINALDESCRIPTION->height(),
                  w.TERMINALDESCRIPTION->heightForWidth(w.TERMINALDESCRIPTION->width()));
        w.hide();
        w.F3OK->click();
    });
    button("ControlPower")->click();
}

// ---------------------------------------------------------------- grid search

struct SearchCase {
    const char* button;
    const char* text;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.button;
}

class VisualSearch : public VisualSetup, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(VisualSearch, ListsTheTerminalsParametersOnTheParametersPage) {
    const SearchCase& c = GetParam();
    form->Command(QStringLiteral("VisualSetupBtn"))->trigger();
    MainViewMode = 5;
    button(c.button)->click();
    TParameterPage& grid = *form->cxTabSheet2;
    EXPECT_EQ(grid.SearchEdit->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(SearchText, QString::fromLatin1(c.text));
    EXPECT_EQ(form->MainPageControl->currentWidget(), form->cxTabSheet2);
    EXPECT_EQ(MainViewMode, 0);
    const int listed = grid.GridFilter->rowCount();
    EXPECT_GT(listed, 0);
    EXPECT_LT(listed, grid.GridModel->rowCount()) << "the grid is filtered";
    EXPECT_TRUE(answers.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, VisualSearch,
    ::testing::Values(SearchCase{"R2", "Relay 2"}, SearchCase{"IN1", "Digital Input 1"},
                      SearchCase{"AI2", "Analog Input 2"}, SearchCase{"RTD3", "Stator Phase A3"},
                      SearchCase{"RTD7", "Front Bearing"}, SearchCase{"RTD8", "Rear Bearing"},
                      SearchCase{"RTD10", "RTD 10"}, SearchCase{"RTD12", "RTD 12"}),
    [](const ::testing::TestParamInfo<SearchCase>& info) {
        return std::string(info.param.button);
    });

// ---------------------------------------------------------------- Configuration window

struct InfoCase {
    const char* button;
    const char* terminal;
    const char* descriptionStart;
};

void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.button;
}

class VisualInfo : public VisualSetup, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(VisualInfo, ShowsTheFixedTextWithoutModifySetting) {
    const InfoCase& c = GetParam();
    Shown shown;
    answerDialog(shown, "F3OK");
    button(c.button)->click();
    EXPECT_EQ(shown.times, 1);
    EXPECT_EQ(shown.terminal, QString::fromLatin1(c.terminal));
    EXPECT_EQ(shown.programmedFor, QStringLiteral("N/A"));
    EXPECT_FALSE(shown.modifyVisible);
    EXPECT_TRUE(shown.description.startsWith(QString::fromUtf8(c.descriptionStart)))
        << shown.description.toStdString();
    EXPECT_FALSE(shown.description.contains(QLatin1Char('\r')));
    EXPECT_EQ(TerminalModifyRequested, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Configuration"));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, VisualInfo,
    ::testing::Values(
        InfoCase{"ControlPower", "Control Power",
                 "With the power-supply turned OFF connect a single phase power supply 110 – 240 "
                 "VAC Nominal to terminal TB1 (1 = Ground, 2 = N, 3 = L)"},
        InfoCase{"CT1", "Differential CTs",
                 "The differential CT feature in the KX-ZEN60 is designed to measure"},
        InfoCase{"CT3", "Differential CTs", "The differential CT feature"}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.button); });

TEST_F(VisualSetup, AnalogOutputShowsItsCaptionAndWhatItIsProgrammedFor) {
    setMemory("F071", 2);
    const QString expected = LinkedParameterText(QStringLiteral("F071"));
    ASSERT_TRUE(expected.startsWith(QStringLiteral("F071 = "))) << expected.toStdString();
    Shown shown;
    answerDialog(shown, "F3OK");
    button("AO")->click();
    EXPECT_EQ(shown.terminal, QStringLiteral("AO"));
    EXPECT_EQ(shown.description, QStringLiteral("AO"));
    EXPECT_EQ(shown.programmedFor, expected);
    EXPECT_TRUE(shown.modifyVisible);
}

TEST_F(VisualSetup, ARelaysWindowOpensTheParameterWindowAndTheHintFollowsTheChange) {
    setMemory("F083", 9);
    const int relay2 = rowOf("F083");
    form->Command(QStringLiteral("VisualSetupBtn"))->trigger();
    const QString before = button("R2")->toolTip();
    EXPECT_TRUE(before.startsWith(QStringLiteral("F083 = "))) << before.toStdString();

    Shown shown;
    answerDialog(shown, "PRGBUTTON");
    struct Opened {
        int times = 0, row = 0, busy = 0;
        bool red = false;
    } opened;
    TGroupPrm2::SetAnswerHook([&](TGroupPrm2& w) {
        ++opened.times;
        opened.row = w.GroupShownRow;
        opened.busy = BusyCounter;
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("F083 ")))
                opened.red = l->palette().color(QPalette::WindowText) == QColor(Qt::red);
        QComboBox* list = w.GroupEditEntry.ComboBox;
        ASSERT_NE(list, nullptr);
        const int index = list->findData(13);
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
        w.SavePrmButton->click();
    });
    OptionConfirmProgramChange = 1;
    answers.push(mrYes);
    emit button("R2")->customContextMenuRequested(QPoint(5, 5));

    EXPECT_EQ(shown.times, 1);
    EXPECT_EQ(shown.terminal, QStringLiteral("Relay 2"));
    EXPECT_EQ(shown.description,
              QStringLiteral("Programmable form C relay with 5A contact rating pilot duty"));
    EXPECT_EQ(shown.programmedFor, before);
    EXPECT_TRUE(shown.modifyVisible);
    EXPECT_EQ(opened.times, 1);
    EXPECT_EQ(opened.row, relay2);
    EXPECT_TRUE(opened.red) << "the row is highlighted";
    EXPECT_EQ(opened.busy, 1);
    EXPECT_EQ(BusyCounter.load(), 0);
    EXPECT_EQ(ParameterTable[static_cast<std::size_t>(relay2)]->Value_Index[ControlMode],
              IntToFixed4(13));
    const QString after = button("R2")->toolTip();
    EXPECT_EQ(after, LinkedParameterText(QStringLiteral("F083")));
    EXPECT_NE(after, before);
    EXPECT_EQ(answers.texts(), QStringList{ConfirmProgramChangeText});
    // The grid shows the saved value too.
    const ParameterGridModel& grid = *form->cxTabSheet2->GridModel;
    bool listed = false;
    for (int i = 0; i < grid.rowCount(); ++i) {
        if (grid.Row(i)[pgcPRMNUM].toInt() != relay2)
            continue;
        listed = true;
        EXPECT_EQ(grid.Row(i)[pgcWORKVALUE], QStringLiteral("13"));
    }
    EXPECT_TRUE(listed);
}

TEST_F(VisualSetup, ModifySettingWithoutTheExactParameterNumberReportsIt) {
    // The hint matches the number in any case; the parameter window only the
    // exact number.
    const int ao = rowOf("F071");
    ParameterTable[static_cast<std::size_t>(ao)]->PARAMETER_ID = QStringLiteral("f071");
    Shown shown;
    answerDialog(shown, "PRGBUTTON");
    int opened = 0;
    TGroupPrm2::SetAnswerHook([&](TGroupPrm2& w) {
        ++opened;
        w.ESCCANCEL->click();
    });
    button("AO")->click();
    EXPECT_TRUE(shown.programmedFor.startsWith(QStringLiteral("f071 = ")));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("Error: Related parameter can't be found.")});
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtError);
}

// ---------------------------------------------------------------- hints

TEST_F(VisualSetup, HintsShowTheLinkedParametersValues) {
    setMemory("F001", 1);  // RTD 1 type
    setMemory("F082", 19); // relay 1
    form->Command(QStringLiteral("VisualSetupBtn"))->trigger();
    EXPECT_EQ(button("RTD1")->toolTip(), QStringLiteral("F001 = 100 Ohm Pt"));
    EXPECT_EQ(button("R1")->toolTip(), QStringLiteral("F082 = Any Trip"));
    EXPECT_EQ(button("IN3")->toolTip(), LinkedParameterText(QStringLiteral("F055")));
    EXPECT_FALSE(button("IN3")->toolTip().isEmpty());
    // Terminals without a parameter keep their designed hints.
    EXPECT_EQ(button("ControlPower")->toolTip(), QStringLiteral("Control Power"));
    EXPECT_EQ(button("CT2")->toolTip(), QStringLiteral("Differential CT 2"));
    // Not refreshed by changes elsewhere, but by the next opening.
    setMemory("F001", 0);
    EXPECT_EQ(button("RTD1")->toolTip(), QStringLiteral("F001 = 100 Ohm Pt"));
    form->ShowParameterScreen();
    form->Command(QStringLiteral("VisualSetupBtn"))->trigger();
    EXPECT_EQ(button("RTD1")->toolTip(), QStringLiteral("F001 = Off"));
}

struct LinkedCase {
    const char* identifier;
    qint64 value; // into F052 before
    const char* expected;
};

void PrintTo(const LinkedCase& c, std::ostream* os) {
    *os << c.identifier << "_" << c.value;
}

class LinkedText : public VisualSetup, public ::testing::WithParamInterface<LinkedCase> {};

TEST_P(LinkedText, NumberValueListOrNothing) {
    const LinkedCase& c = GetParam();
    setMemory("F052", c.value);
    EXPECT_EQ(LinkedParameterText(QString::fromLatin1(c.identifier)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Identifiers, LinkedText,
                         ::testing::Values(LinkedCase{"F052", 15, "F052 = 15 sec"},
                                           LinkedCase{"f052", 3, "F052 = 3 sec"},
                                           LinkedCase{"F999", 3, ""}, LinkedCase{"", 3, ""}),
                         [](const ::testing::TestParamInfo<LinkedCase>& info) {
                             return std::string(info.param.identifier[0] ? info.param.identifier
                                                                         : "empty") +
                                    "_" + std::to_string(info.index);
                         });

} // namespace
