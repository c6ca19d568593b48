// The warranty form's key classes: what each lets through, typed into a line
// edit through its validator.

#include "WarrantyKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// One key class's expectations: `tag` goes through WarrantyKeyClass, every character of `allowed`
// must pass and every one of `refused` must fail. The noClass and unknownClass cases have an empty
// `allowed`, so with them nothing at all may pass.
struct KeyCase {
    const char* name;
    int tag;
    QString allowed;
    QString refused;
};

// gtest finds this overload by argument lookup, so a failing case is printed by its name rather
// than as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// One key typed, whatever character it carries.
void typeChar(QWidget* widget, QChar c) {
    // The key code is Key_unknown and the character travels as the event's text, so characters
    // that have no key of their own, such as U+00E9, can be typed just the same.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &release);
}

class WarrantyKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WarrantyKeys, LetsThroughExactlyItsCharacters) {
    const KeyCase& c = GetParam();
    const int keyClass = WarrantyKeyClass(c.tag);
    for (const QChar ch : c.allowed)
        EXPECT_TRUE(WarrantyKeyAllowed(keyClass, ch)) << "U+" << std::hex << int(ch.unicode());
    for (const QChar ch : c.refused)
        EXPECT_FALSE(WarrantyKeyAllowed(keyClass, ch)) << "U+" << std::hex << int(ch.unicode());
    // Refused characters stand on both sides of the allowed ones; for "letters", "0 .-Ä" + "AZaz"
    // + "0 .-Ä" must filter down to "AZaz", order kept.
    EXPECT_EQ(FilterWarrantyText(c.refused + c.allowed + c.refused, keyClass), c.allowed);
}

TEST_P(WarrantyKeys, AnEditKeepsOnlyTheCharactersTyped) {
    const KeyCase& c = GetParam();
    QLineEdit edit;
    // The validator is given the edit as parent, so the edit deletes it.
    edit.setValidator(new TWarrantyKeyValidator(WarrantyKeyClass(c.tag), &edit));
    // Typed one by one, refused characters mixed in.
    for (qsizetype i = 0; i < std::max(c.allowed.size(), c.refused.size()); ++i) {
        // At each index a refused character is typed before the allowed one, so rejected
        // keystrokes fall between accepted ones; the text must still equal `allowed` exactly.
        if (i < c.refused.size())
            typeChar(&edit, c.refused[i]);
        if (i < c.allowed.size())
            typeChar(&edit, c.allowed[i]);
    }
    EXPECT_EQ(edit.text(), c.allowed);
    // A paste with a refused character is refused whole.
    if (!c.refused.isEmpty()) {
        edit.clear();
        edit.insert(c.allowed + c.refused);
        // Empty rather than `allowed`: the validator turns down the whole inserted string instead
        // of trimming it.
        EXPECT_EQ(edit.text(), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, WarrantyKeys,
    ::testing::Values(
        KeyCase{"printable", 1, QStringLiteral(" ~!\"#$'09;<>AZ`az{|}"),
                QStringLiteral("\t\x7f\u00e9\u2122\u00a0")},
        KeyCase{"printableRequired", 101, QStringLiteral("Model 7/B-x"),
                QStringLiteral("\u00fc\r")},
        KeyCase{"alphanumeric", 2, QStringLiteral("09AZaz"), QStringLiteral(" .-_\u00e9")},
        KeyCase{"letters", 3, QStringLiteral("AZaz"), QStringLiteral("0 .-\u00c4")},
        KeyCase{"number", 4, QStringLiteral(".0123456789"), QStringLiteral("aA -,xe+")},
        KeyCase{"phone", 5, QStringLiteral(" ()+-0123456789x"), QStringLiteral("X.ae#/")},
        KeyCase{"noClass", 0, QString(), QStringLiteral("a0 .")},
        KeyCase{"unknownClass", 6, QString(), QStringLiteral("a0 .x")}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Tags from 100 up mark a required field; 101 gives class 1, as tag 1 does.
TEST(WarrantyTags, HundredMarksARequiredFieldOfTheSameClass) {
    EXPECT_FALSE(IsWarrantyRequiredTag(1));
    EXPECT_FALSE(IsWarrantyRequiredTag(99));
    EXPECT_TRUE(IsWarrantyRequiredTag(100));
    EXPECT_TRUE(IsWarrantyRequiredTag(101));
    EXPECT_EQ(WarrantyKeyClass(101), 1);
    EXPECT_EQ(WarrantyKeyClass(104), 4);
    EXPECT_EQ(WarrantyKeyClass(5), 5);
}

} // namespace
