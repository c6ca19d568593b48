// The Network Tree: its lines from NetworkNodes, picking a node with the
// mouse, "Select node" without a pick, leaving without a choice, and the
// tree shown only for viewing.

#include "NwT.h"
#include "DeviceState.h"
#include "MessageAnswers.h"
#include "NodeTreeHooks.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Text of the message expected when "Select node" is pressed while no node is picked; the choice
// cases compare it with answers.texts().
const QString PickFirst = QStringLiteral("Please select Network node first!");

// Each value is one user step that answerWith performs in order: the Press values click the centre
// of an item's rectangle, PressEmpty clicks 4 px above the bottom of the viewport, below every
// item, and FrameClose calls close() instead of using a button.
enum class Act {
    PressRoot,
    PressNode5,
    PressNode12,
    PressFirmware12,
    PressEmpty,
    Select,
    Close,
    FrameClose,
    Escape
};

// Flattens the tree depth first, with one '>' per level, so a firmware item under a node reads
// ">>005: Firmware: 1.36"; a std::function is used because the lambda calls itself through its
// reference capture.
QStringList TreeLines(const QTreeWidget* tree) {
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item,
                                                               int depth) {
        lines << QString(depth, QLatin1Char('>')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        add(tree->topLevelItem(i), 0);
    return lines;
}

// SetUp clears nodes 1..MaxNetworkNodes and then fills only 5 and 12, so the root always has
// exactly two children; TearDown clears the answer hook before deleting the form because the hook
// captures this fixture.
class NetworkTree : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= MaxNetworkNodes; ++i)
            NetworkNodes[i] = STAT_REC{};
        NetworkNodes[5] = STAT_REC{true, 136, QStringLiteral("KX-ZEN60")};
        NetworkNodes[12] = STAT_REC{true, 950, QStringLiteral("UNKNOWN")};
        NwT = new TNwT;
    }
    void TearDown() override {
        TNwT::SetAnswerHook({});
        delete NwT;
        NwT = nullptr;
    }

    // Shows the window for real (modeless, so the test drives it) and does
    // the acts with the mouse and the keyboard, as a user does.
    void answerWith(std::vector<Act> acts) {
        // acts is captured by copy because the hook runs later, inside SelectNetworkNode or
        // ShowNetworkTree, after answerWith has returned.
        TNwT::SetAnswerHook([this, acts](TNwT& form) {
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            QTreeWidgetItem* root = form.NETWORK->topLevelItem(0);
            // A failed fatal assertion returns from the hook at once, so none of the acts run.
            ASSERT_EQ(root->childCount(), 2);
            // Expanding first gives the firmware grandchildren a visible rectangle to click; a
            // collapsed child has an empty visualItemRect.
            form.NETWORK->expandAll();
            QWidget* view = form.NETWORK->viewport();
            auto press = [&](QTreeWidgetItem* item) {
                const QRect rect = form.NETWORK->visualItemRect(item);
                QTest::mouseClick(view, Qt::LeftButton, {}, rect.center());
            };
            for (Act act : acts) {
                switch (act) {
                case Act::PressRoot:
                    press(root);
                    break;
                case Act::PressNode5:
                    press(root->child(0));
                    break;
                case Act::PressNode12:
                    press(root->child(1));
                    break;
                case Act::PressFirmware12:
                    press(root->child(1)->child(0));
                    break;
                case Act::PressEmpty:
                    QTest::mouseClick(view, Qt::LeftButton, {},
                                      QPoint(view->width() / 2, view->height() - 4));
                    break;
                case Act::Select:
                    QTest::mouseClick(form.SelectDrive, Qt::LeftButton);
                    break;
                case Act::Close:
                    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
                    break;
                case Act::FrameClose:
                    form.close();
                    break;
                case Act::Escape:
                    QTest::keyClick(&form, Qt::Key_Escape);
                    break;
                }
                // One entry per act, so picks lines up with ChoiceCase::picks; for example,
                // PressNode5 and then PressEmpty records 5 and then -1.
                picks.push_back(SelectedNode);
            }
            // Read before hide(): this is true only when the last act left the form open, as
            // "Select node" without a pick does after its message.
            stillShown = form.isVisible();
            const QByteArray shots = qgetenv("ZOLAN_SCREENSHOT_DIR");
            if (!shots.isEmpty() && stillShown) {
                // For the picture only, node 12's firmware item is made current so the shot shows
                // a selection.
                form.NETWORK->setCurrentItem(root->child(1)->child(0));
                form.grab().save(QString::fromLocal8Bit(shots) + "/networktree.png");
            }
            form.hide();
        });
    }

    // Records every message box shown while the form runs; the cases read its texts and captions.
    MessageAnswers answers;
    std::vector<int> picks;
    bool stillShown = false;
};

// The firmware numbers 136 and 950 are shown as 1.36 and 9.50, and node numbers are padded to
// three digits.
TEST_F(NetworkTree, ListsTheNodesFoundWithTheirFirmware) {
    TNwT::SetAnswerHook([](TNwT& form) { form.CloseButton->click(); });
    SelectNetworkNode();
    EXPECT_EQ(TreeLines(NwT->NETWORK),
              (QStringList{"KX-ZEN60 Network", ">005 : KX-ZEN60", ">>005: Firmware: 1.36",
                           ">012 : UNKNOWN", ">>012: Firmware: 9.50"}));
    EXPECT_TRUE(NwT->NETWORK->topLevelItem(0)->isExpanded());
    EXPECT_EQ(NwT->windowTitle(), "Select Network Node");
    EXPECT_FALSE(NwT->SelectDrive->isHidden());
}

// result is what SelectNetworkNode returns; -1 means that no node was chosen.
struct ChoiceCase {
    const char* name;
    std::vector<Act> acts;
    std::vector<int> picks; // SelectedNode after each act
    int result;
    QStringList messages;
    bool stillShown;
};

TEST_F(NetworkTree, ChoosingANodeReturnsItsAddressAndLeavingReturnsNone) {
    // For example, "empty space forgets" picks 5, the click below the items drops it to -1, and
    // Select then shows PickFirst and leaves the form open.
    const ChoiceCase cases[] = {
        {"firmware item", {Act::PressFirmware12, Act::Select}, {12, 12}, 12, {}, false},
        {"node item", {Act::PressNode5, Act::Select}, {5, 5}, 5, {}, false},
        {"node, then another",
         {Act::PressNode5, Act::PressFirmware12, Act::Select},
         {5, 12, 12},
         12,
         {},
         false},
        {"Escape selects", {Act::PressNode5, Act::Escape}, {5, 5}, 5, {}, false},
        // A model name other than KX-ZEN60: only its firmware item picks it.
        {"unknown node item", {Act::PressNode12, Act::Select}, {-1, -1}, -1, {PickFirst}, true},
        {"root", {Act::PressRoot, Act::Select, Act::Close}, {-1, -1, -1}, -1, {PickFirst}, false},
        {"empty space forgets",
         {Act::PressNode5, Act::PressEmpty, Act::Select},
         {5, -1, -1},
         -1,
         {PickFirst},
         true},
        {"nothing pressed", {Act::Select}, {-1}, -1, {PickFirst}, true},
        // Leaving without "Select node" chooses nothing, whatever was pressed.
        {"Close after a press", {Act::PressNode5, Act::Close}, {5, -1}, -1, {}, false},
        {"frame after a press", {Act::PressFirmware12, Act::FrameClose}, {12, -1}, -1, {}, false},
    };
    // The same form and fixture serve every case, so answers and picks are cleared before each
    // one.
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        picks.clear();
        answerWith(c.acts);
        EXPECT_EQ(SelectNetworkNode(), c.result);
        EXPECT_EQ(picks, c.picks);
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(stillShown, c.stillShown);
    }
}

// Shown only for viewing: no "Select node", its own caption, and presses
// pick nothing.
TEST_F(NetworkTree, ViewingOnlyPicksNothing) {
    // The selection caption is set first so that ShowNetworkTree is seen replacing it with
    // "Network Tree" and hiding SelectDrive.
    answerWith({Act::PressNode5, Act::PressFirmware12, Act::Escape});
    SelectNetworkNode(); // the caption of a choice first
    answers.clear();
    picks.clear();
    answerWith({Act::PressNode5, Act::PressFirmware12, Act::Close});
    ShowNetworkTree();
    EXPECT_EQ(picks, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(NwT->windowTitle(), "Network Tree");
    EXPECT_TRUE(NwT->SelectDrive->isHidden());
    EXPECT_EQ(TreeLines(NwT->NETWORK).size(), 5);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Without the program's window a passing one asks; in tests without an
// answer it is closed at once and chooses nothing.
TEST_F(NetworkTree, PassingWindowWithoutAnAnswerChoosesNothing) {
    // With no form, a message box carries the tree as text instead: levels are joined by \r and
    // indented two spaces each, and clearing NODE_ID drops node 12 from it.
    delete NwT;
    NwT = nullptr;
    NetworkNodes[12].NODE_ID = false;
    EXPECT_EQ(SelectNetworkNode(), -1);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, "Select Network Node");
    EXPECT_EQ(answers.shown()[0].text,
              "KX-ZEN60 Network\r  005 : KX-ZEN60\r    005: Firmware: 1.36");
}

// Only exactly three leading digits in 1..254 give an address; "000", "255", fewer digits, a
// leading space or a sign all give -1.
TEST(NodeText, AddressIsTheFirstThreeDigits) {
    const std::pair<const char*, int> cases[] = {
        {"012 : KX-ZEN60", 12},     {"254: Firmware: 1.36", 254},
        {"001: Trend Recorder", 1}, {"000 : KX-ZEN60", -1},
        {"255 : KX-ZEN60", -1},     {"12", -1},
        {"KX-ZEN60 Network", -1},   {" 12 : KX-ZEN60", -1},
        {"+12: Firmware", -1},      {"", -1}};
    for (const auto& [text, address] : cases)
        EXPECT_EQ(NodeAddressFromText(QString::fromLatin1(text)), address) << text;
    EXPECT_EQ(NodeNumberText(7), "007");
    EXPECT_EQ(NodeNumberText(254), "254");
}

} // namespace
