/*
 * Exercises the Qt widget helpers on real widgets. Combo and list boxes get tagged items, and tag
 * -1 (NoTag) is refused. Type tests and recursive enabling and disabling of control trees are
 * checked, including their grey text and tab pages. So are text and visibility setters that act
 * only on a change, a key filter limited to 8-bit character sets, and normalization of integer and
 * IP-address edits. The nullptr calls scattered through the tests show those helpers return
 * without crashing.
 */
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A combo box with the items a(10), b(20), c(10).
class TaggedCombo : public ::testing::Test {
protected:
    // Mixes AddComboItem and AddCxComboItem so both variants are read back from the same items.
    // Tag 10 appears twice so first-match lookups can be checked.
    TaggedCombo() {
        AddComboItem(&box, QStringLiteral("a"), 10);
        AddCxComboItem(&box, QStringLiteral("b"), 20);
        AddComboItem(&box, QStringLiteral("c"), 10);
    }
    QComboBox box;
};

// Neither add function accepts NoTag, so the count stays at the three fixture items.
TEST_F(TaggedCombo, TagMinusOneIsNeverAdded) {
    AddComboItem(&box, QStringLiteral("none"), NoTag);
    AddCxComboItem(&box, QStringLiteral("none"), NoTag);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(FindCxComboTag(&box, NoTag), -1);
    AddComboItem(nullptr, QStringLiteral("x"), 1); // no crash
}

// Any index outside 0..count-1 returns the caller's default (-5 here), for both the plain and the
// Cx getters.
TEST_F(TaggedCombo, TagsByIndex) {
    struct Case {
        int index, expected;
    } cases[] = {{0, 10}, {1, 20}, {2, 10}, {-1, -5}, {3, -5}, {100, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetComboTag(&box, c.index, -5), c.expected) << c.index;
        EXPECT_EQ(GetCxComboTag(&box, c.index, -5), c.expected) << c.index;
    }
    EXPECT_EQ(GetComboTag(nullptr, 0, -5), -5);
    // An item put in without a tag counts as tag 0.
    box.addItem(QStringLiteral("untagged"));
    EXPECT_EQ(GetComboTag(&box, 3, -5), 0);
    EXPECT_EQ(FindCxComboTag(&box, 0), 3);
}

// With no current item (index -1, or an empty box), the getters return the default passed in.
TEST_F(TaggedCombo, SelectedTag) {
    box.setCurrentIndex(-1);
    EXPECT_EQ(GetComboSelectedTag(&box, -1), -1);
    EXPECT_EQ(GetCxComboSelectedTag(&box, 7), 7);
    box.setCurrentIndex(1);
    EXPECT_EQ(GetComboSelectedTag(&box, -1), 20);
    EXPECT_EQ(GetComboSelectedTag(nullptr, -1), -1);
    QComboBox empty;
    EXPECT_EQ(GetCxComboSelectedTag(&empty, -1), -1);
}

TEST_F(TaggedCombo, FindAndSelectByTag) {
    EXPECT_EQ(FindCxComboTag(&box, 10), 0);
    EXPECT_EQ(FindCxComboTag(&box, 20), 1);
    EXPECT_EQ(FindCxComboTag(&box, 30), -1);
    EXPECT_EQ(FindCxComboTag(nullptr, 10), -1);
    QComboBox empty;
    EXPECT_EQ(FindCxComboTag(&empty, 0), -1);

    box.setCurrentIndex(2);
    // Selection goes to the first item with tag 10, index 0, even though index 2 was current. A
    // missing tag returns false and keeps the current index.
    EXPECT_TRUE(SelectCxComboTag(&box, 10)); // two items carry it: the first
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(SelectCxComboTag(&box, 20));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_FALSE(SelectCxComboTag(&box, 30));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_FALSE(SelectCxComboTag(nullptr, 10));
}

// Indexes outside 0..count-1 return false and leave the current index at 1.
TEST_F(TaggedCombo, SetIndexOnlyForValidPositions) {
    box.setCurrentIndex(1);
    for (int bad : {-1, 3, 50}) {
        EXPECT_FALSE(SetComboIndex(&box, bad)) << bad;
        EXPECT_FALSE(SetCxComboIndex(&box, bad)) << bad;
        EXPECT_EQ(box.currentIndex(), 1);
    }
    EXPECT_TRUE(SetComboIndex(&box, 2));
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_TRUE(SetCxComboIndex(&box, 0));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_FALSE(SetComboIndex(nullptr, 0));
}

// show() gives the list real geometry, so itemAt and visualItemRect work. Forty rows in a 60-pixel
// view overflow it, which makes scrolling observable.
TEST(ListBox, TaggedItemsAndScrolling) {
    QListWidget list;
    list.resize(120, 60);
    list.show();
    for (int i = 0; i < 40; ++i)
        AddListBoxItem(&list, QStringLiteral("line %1").arg(i), i, false);
    // The NoTag item is refused even with scrolling requested, so the count stays 40.
    AddListBoxItem(&list, QStringLiteral("none"), NoTag, true);
    AddListBoxItem(nullptr, QStringLiteral("x"), 1, true);
    ASSERT_EQ(list.count(), 40);
    // The list helper stores the tag in Qt::UserRole.
    EXPECT_EQ(list.item(7)->data(Qt::UserRole).toInt(), 7);
    // Without scrolling the first item stays on top.
    EXPECT_EQ(list.itemAt(1, 1), list.item(0));
    // The last argument true asks for a scroll to the new item. The earlier items passed false, so
    // the view still showed item 0.
    AddListBoxItem(&list, QStringLiteral("last"), 99, true);
    ASSERT_EQ(list.count(), 41);
    EXPECT_EQ(list.item(40)->data(Qt::UserRole).toInt(), 99);
    // Scrolled as far as the list goes towards the new item on top.
    EXPECT_NE(list.itemAt(1, 1), list.item(0));
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.item(40))));
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
}

// Each cast returns the same pointer when the widget is of that type, and nullptr for any other
// widget or for nullptr.
TEST(TypeTests, AsComboBoxAndAsEdit) {
    QComboBox combo;
    QLineEdit edit;
    QLabel label;
    EXPECT_EQ(AsComboBox(&combo), &combo);
    EXPECT_EQ(AsComboBox(&edit), nullptr);
    EXPECT_EQ(AsComboBox(nullptr), nullptr);
    EXPECT_EQ(AsEdit(&edit), &edit);
    EXPECT_EQ(AsEdit(&label), nullptr);
    EXPECT_EQ(AsEdit(nullptr), nullptr);
}

// panel
//   edit, button, inner (frame)
//                   innerEdit, innerButton, deep (frame)
//                                             deepEdit
class ControlGroup : public ::testing::Test {
protected:
    // All children are created with a parent, so panel owns and deletes the whole tree.
    ControlGroup()
        : edit(new QLineEdit(&panel)), button(new QPushButton(&panel)), inner(new QFrame(&panel)),
          innerEdit(new QLineEdit(inner)), innerButton(new QCheckBox(inner)),
          deep(new QFrame(inner)), deepEdit(new QLineEdit(deep)) {}

    // The control's own state, apart from its parents'.
    static bool ownEnabled(const QWidget* w) { return w->isEnabledTo(w->parentWidget()); }
    // Reads the widget's own palette, where the disabling helpers set the grey text colour.
    static QColor textColour(const QLineEdit* e) {
        return e->palette().color(QPalette::Active, QPalette::Text);
    }
    // The application palette's text colour, which an untouched edit reports.
    static QColor normalText() {
        return QApplication::palette().color(QPalette::Active, QPalette::Text);
    }

    QFrame panel;
    QLineEdit* edit;
    QPushButton* button;
    QFrame* inner;
    QLineEdit* innerEdit;
    QCheckBox* innerButton;
    QFrame* deep;
    QLineEdit* deepEdit;
};

// Without recursion only panel's direct children change. innerEdit keeps its own enabled state and
// normal colour while being disabled through inner. Enabling again restores edit's text colour.
TEST_F(ControlGroup, WithoutRecursionOnlyDirectChildren) {
    SetControlsDisabled(&panel, true, false);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(ownEnabled(edit));
    EXPECT_FALSE(ownEnabled(button));
    EXPECT_FALSE(ownEnabled(inner));
    EXPECT_TRUE(ownEnabled(innerEdit));
    EXPECT_TRUE(ownEnabled(innerButton));
    EXPECT_NE(textColour(edit), normalText());
    EXPECT_EQ(textColour(innerEdit), normalText());

    SetControlsDisabled(&panel, false, false);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_EQ(textColour(edit), normalText());
}

// With recursion every level is disabled and every edit greyed. Enabling again clears both on all
// of them.
TEST_F(ControlGroup, RecursionReachesEveryLevel) {
    DisablePanel(&panel, true, true);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, button, inner, innerEdit, innerButton,
                                                      deep, deepEdit})
        EXPECT_FALSE(ownEnabled(w)) << w->metaObject()->className();
    for (QLineEdit* e : {edit, innerEdit, deepEdit})
        EXPECT_NE(textColour(e), normalText());

    DisablePanel(&panel, false, true);
    for (QWidget* w : std::initializer_list<QWidget*>{&panel, edit, button, inner, innerEdit,
                                                      innerButton, deep, deepEdit})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    for (QLineEdit* e : {edit, innerEdit, deepEdit})
        EXPECT_EQ(textColour(e), normalText());
}

// The expected grey is the palette's disabled text colour. If the style makes that equal to the
// normal colour, Qt::gray is expected instead, so the change stays visible. The Active and
// Inactive groups must both carry it.
TEST_F(ControlGroup, GreyTextIsTheDisabledTextColour) {
    QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    if (grey == normalText())
        grey = QColor(Qt::gray);
    SetControlsDisabled(&panel, true, false);
    EXPECT_EQ(textColour(edit), grey);
    EXPECT_EQ(edit->palette().color(QPalette::Inactive, QPalette::Text), grey);
}

// The filter counts EnabledChange and PaletteChange events. A repeated identical call must produce
// none, while the opposite call must produce some.
TEST_F(ControlGroup, UnchangedStateSendsNoChangeEvents) {
    SetControlsDisabled(&panel, true, true);
    // A second identical call changes nothing, so nothing repaints.
    struct Counter : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange)
                ++changes;
            return false;
        }
    } counter;
    for (QWidget* w : std::initializer_list<QWidget*>{&panel, edit, inner, innerEdit, deepEdit})
        w->installEventFilter(&counter);
    SetControlsDisabled(&panel, true, true);
    EXPECT_EQ(counter.changes, 0);
    SetControlsDisabled(&panel, false, true);
    EXPECT_GT(counter.changes, 0);
}

// Only the tab widget and its current page (index 1) are disabled. The first page and its edit
// keep their own enabled state.
TEST(PageControl, DisablesTheCurrentPageAndItself) {
    QTabWidget tabs;
    auto* first = new QWidget;
    auto* firstEdit = new QLineEdit(first);
    auto* second = new QWidget;
    auto* secondEdit = new QLineEdit(second);
    tabs.addTab(first, QStringLiteral("1"));
    tabs.addTab(second, QStringLiteral("2"));
    tabs.setCurrentIndex(1);

    DisablePageControl(&tabs, true, false);
    EXPECT_FALSE(tabs.isEnabled());
    EXPECT_FALSE(secondEdit->isEnabledTo(second));
    EXPECT_FALSE(second->isEnabledTo(&tabs));
    EXPECT_TRUE(firstEdit->isEnabledTo(first));
    EXPECT_TRUE(first->isEnabledTo(&tabs));

    DisablePageControl(&tabs, false, false);
    EXPECT_TRUE(tabs.isEnabled());
    EXPECT_TRUE(secondEdit->isEnabled());

    QTabWidget empty;
    // A tab widget with no pages is not disabled at all.
    DisablePageControl(&empty, true, true); // no page: nothing
    EXPECT_TRUE(empty.isEnabled());
    DisablePageControl(nullptr, true, true);
    SetControlsDisabled(nullptr, true, true);
}

// SetEditText compares case-sensitively, so only the first "abc" and the "ABC" emit textChanged.
TEST(ControlText, SetOnlyWhenItDiffers) {
    QLineEdit edit;
    QSignalSpy editSpy(&edit, &QLineEdit::textChanged);
    SetEditText(&edit, QStringLiteral("abc"));
    SetEditText(&edit, QStringLiteral("abc"));
    EXPECT_EQ(editSpy.count(), 1);
    SetControlText(&edit, QStringLiteral("ABC")); // case counts
    EXPECT_EQ(edit.text(), "ABC");
    EXPECT_EQ(editSpy.count(), 2);

    QLabel label;
    QPushButton button;
    QGroupBox group;
    QWidget window;
    // SetControlText picks the property by widget type: label and button text, group box title,
    // window title, and an editable combo's current text.
    SetControlText(&label, QStringLiteral("L"));
    SetControlText(&button, QStringLiteral("B"));
    SetControlText(&group, QStringLiteral("G"));
    SetControlText(&window, QStringLiteral("W"));
    EXPECT_EQ(label.text(), "L");
    EXPECT_EQ(button.text(), "B");
    EXPECT_EQ(group.title(), "G");
    EXPECT_EQ(window.windowTitle(), "W");

    QComboBox editable;
    editable.setEditable(true);
    SetControlText(&editable, QStringLiteral("typed"));
    EXPECT_EQ(editable.currentText(), "typed");

    SetControlText(nullptr, QStringLiteral("x"));
    SetEditText(nullptr, QStringLiteral("x"));
}

// SetControlVisible works on the widget's own hidden flag, so it takes effect under a parent that
// was never shown.
TEST(ControlVisible, OwnVisibility) {
    QWidget parent; // never shown: the child's own flag still counts
    auto* child = new QLabel(&parent);
    EXPECT_FALSE(child->isHidden());
    SetControlVisible(child, false);
    EXPECT_TRUE(child->isHidden());
    SetControlVisible(child, true);
    EXPECT_FALSE(child->isHidden());

    struct Counter : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Counting HideToParent shows that only the first of two identical hide calls actually
            // hides the widget.
            hides += e->type() == QEvent::HideToParent;
            return false;
        }
    } counter;
    parent.show();
    child->installEventFilter(&counter);
    SetControlVisible(child, true); // already visible: nothing happens
    EXPECT_EQ(counter.hides, 0);
    SetControlVisible(child, false);
    SetControlVisible(child, false);
    EXPECT_EQ(counter.hides, 1);
    SetControlVisible(nullptr, true);
}

// FilterKey returns whether the key is in the set. On a miss it clears the key to QChar(0).
TEST(KeyFilter, ClearsKeysOutsideTheSet) {
    const TCharSet digits = MakeCharSet(QStringLiteral("0123456789"));
    struct Case {
        char16_t key;
        bool kept;
    } cases[] = {
        {u'5', true},    {u'a', false}, {u'.', false}, {0x0966, false}, // Devanagari zero
        {0x2160, false},                                                // above 255
    };
    for (const Case& c : cases) {
        QChar key(c.key);
        EXPECT_EQ(FilterKey(key, digits), c.kept) << int(c.key);
        EXPECT_EQ(key, c.kept ? QChar(c.key) : QChar(0)) << int(c.key);
    }
    // A character above 255 is cleared even by a full set.
    TCharSet all;
    all.set();
    // Characters above 255 fall outside any 256-bit set, so even a full set rejects them, while
    // 0xB0 passes.
    QChar high(0x20AC);
    EXPECT_FALSE(FilterKey(high, all));
    EXPECT_EQ(high, QChar(0));
    QChar latin(0xB0);
    EXPECT_TRUE(FilterKey(latin, all));
}

TEST(KeyFilter, EventFilterOnALineEdit) {
    QLineEdit edit;
    // Install returns nullptr for a null edit. Otherwise the filter is parented to the edit, which
    // then owns it.
    TKeyFilter* filter = TKeyFilter::Install(&edit, MakeCharSet(QStringLiteral("0123456789-")));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->parent(), &edit);
    EXPECT_EQ(TKeyFilter::Install(nullptr, TCharSet()), nullptr);
    // Only digits and '-' from the typed string reach the edit, giving "12-3". Backspace, Home,
    // Delete and Ctrl+A still act.
    QTest::keyClicks(&edit, QStringLiteral("1a2.-3x"));
    EXPECT_EQ(edit.text(), "12-3");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12-");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "2-");
    // Shortcuts are no typed characters.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "2-");
}

// With bounds 1 and 254, values above the range clamp to 254, and zero and negatives become 1.
// Text that is not a number, or is empty, also becomes 1. Surrounding spaces are dropped.
TEST(NormalizeEdits, IntegerEdit) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {{"300", "254"}, {"abc", "1"},   {" 12 ", "12"}, {"0", "1"},
                 {"", "1"},      {"254", "254"}, {"-5", "1"}};
    QLineEdit edit;
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        NormalizeIntEdit(&edit, 1, 1, 254, nfInvariant);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.expected)) << c.text;
    }
    NormalizeIntEdit(nullptr, 1, 1, 254, nfInvariant);
}

// Fewer than four parts are padded with 0 and extra parts are discarded. Each part is clamped to
// 0..255, and a part that is not a number becomes 0. Spaces around parts are removed, and blank
// text takes the given default.
TEST(NormalizeEdits, IpAddressEdit) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"192.168.1", "192.168.1.0"}, {"300.1.2.3.4", "255.1.2.3"},
        {"a.b.c.d", "0.0.0.0"},       {"", "10.0.0.1"},
        {"   ", "10.0.0.1"},          {" 10 . 20 .30. 40 ", "10.20.30.40"},
        {"1..2", "1.0.2.0"},          {"-1.256.7.8", "0.255.7.8"},
        {"127.0.0.1", "127.0.0.1"},   {"5", "5.0.0.0"},
    };
    QLineEdit edit;
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        NormalizeIpAddressEdit(&edit, QStringLiteral("10.0.0.1"));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.expected)) << c.text;
    }
    NormalizeIpAddressEdit(nullptr, QStringLiteral("x"));
}

} // namespace
