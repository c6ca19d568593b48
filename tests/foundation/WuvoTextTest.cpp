/*
 * Checks the WuvoShared text helpers with table-driven cases: placeholder substitution, splitting
 * on a delimiter under option bits, appending, cutting, prefix and suffix stripping, 256-bit
 * character sets and trimming. Each failing check prints its input, so the failing row of a table
 * can be found.
 */
#include "WuvoShared.h"

#include <gtest/gtest.h>

// The cases show that placeholders are one-based and case-insensitive. %p10% is not taken as %p1%
// followed by "0". Items are applied in order, so "%p1%" becomes "%p2%" from item 1 and then "two"
// from item 2.
TEST(WuvoText, ReplacePlaceholders) {
    struct Case {
        const char* text;
        TWuvoStringArray items;
        const char* expected;
    } cases[] = {
        {"%p1% of %p2%", {"a", "b"}, "a of b"},
        {"%P1% and %p1%", {"x"}, "x and x"},
        {"%p1%%p1%", {"ab"}, "abab"},
        {"%p2% %p3%", {"a"}, "%p2% %p3%"}, // no item, no replacement
        {"%p10% %p1%", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten 1"},
        {"%p1%", {"%p2%", "two"}, "two"}, // later items see earlier replacements
        {"100%p", {"x"}, "100%p"},
        {"", {"x"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplacePlaceholders(QString::fromLatin1(c.text), c.items), c.expected) << c.text;
}

// The cases fix the option bits. With 0, the last segment stays in text and is not added to parts.
// Bit 1 also appends that rest to parts. Bit 2 drops empty parts. Bit 4 trims blanks from parts
// and rest. The result is false when no part is produced, for example "abc" with 0 or ",," with 2.
TEST(WuvoText, SplitText) {
    struct Case {
        const char* delimiter;
        const char* text;
        quint8 options;
        bool result;
        TWuvoStringArray parts;
        const char* rest;
    } cases[] = {
        {",", "a,,b", 0, true, {"a", ""}, "b"},
        {",", "a,,b", 3, true, {"a", "b"}, "b"},
        {",", "a,,b", 1, true, {"a", "", "b"}, "b"},
        {",", "a,b,", 0, true, {"a", "b"}, ""},
        {",", "a,b,", 1, true, {"a", "b", ""}, ""},
        {",", "a,b,", 3, true, {"a", "b"}, ""},
        {",", "abc", 0, false, {}, "abc"},
        {",", "abc", 1, true, {"abc"}, "abc"},
        {",", "", 1, true, {""}, ""},
        {",", "", 3, false, {}, ""},
        {",", ",,", 2, false, {}, ""},
        {",", " a , b ,c ", 4, true, {"a", "b"}, "c"},
        {",", " a , b ,c ", 5, true, {"a", "b", "c"}, "c"},
        {" ", "a b  c", 0, true, {"a", "b", ""}, "c"},
        {" ", "a b  c", 6, true, {"a", "b"}, "c"},
        {"::", "x::y::z", 1, true, {"x", "y", "z"}, "z"},
        {"A", "bab", 0, false, {}, "bab"},    // case-sensitive
        {"", "a,b", 1, true, {"a,b"}, "a,b"}, // an empty delimiter splits nothing
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        // Seeding parts with "stale" proves that SplitText replaces the output array instead of
        // appending to it.
        TWuvoStringArray parts{"stale"};
        EXPECT_EQ(SplitText(QString::fromLatin1(c.delimiter), text, parts, c.options), c.result)
            << c.text << " options " << int(c.options);
        EXPECT_EQ(parts, c.parts) << c.text << " options " << int(c.options);
        // text is in/out: after the call it holds the segment after the last delimiter, or the
        // whole input when there is none.
        EXPECT_EQ(text, c.rest) << c.text << " options " << int(c.options);
    }
}

TEST(WuvoText, AppendCutAndStrip) {
    QString text;
    // The empty third item still adds a separator, which is why the text ends in ", ".
    AppendWithSeparator(text, "a", ", ");
    AppendWithSeparator(text, "b", ", ");
    AppendWithSeparator(text, "", ", ");
    EXPECT_EQ(text, "a, b, ");

    QString left = "stale";
    text = "abcdef";
    CutLeft(text, 2, left);
    EXPECT_EQ(left, "ab");
    EXPECT_EQ(text, "cdef");
    CutLeft(text, 0, left);
    EXPECT_EQ(left, "");
    EXPECT_EQ(text, "cdef");
    // A negative count leaves text unchanged; what lands in left for that call is not checked.
    CutLeft(text, -3, left);
    EXPECT_EQ(text, "cdef");
    CutLeft(text, 10, left);
    EXPECT_EQ(left, "cdef");
    EXPECT_EQ(text, "");

    // Both strips ignore case ("0x" removes "0X", "H" removes "h") and return whether they removed
    // anything.
    text = "0X1Fh";
    EXPECT_TRUE(StripPrefix(text, "0x"));
    EXPECT_TRUE(StripSuffix(text, "H"));
    EXPECT_EQ(text, "1F");
    EXPECT_FALSE(StripPrefix(text, "$"));
    // An empty suffix counts as no match, and a prefix longer than the text fails without touching
    // it.
    EXPECT_FALSE(StripSuffix(text, ""));
    EXPECT_FALSE(StripPrefix(text, "1F0"));
    EXPECT_EQ(text, "1F");
    text = "hh";
    EXPECT_TRUE(StripSuffix(text, "h")); // once only
    EXPECT_EQ(text, "h");
}

TEST(WuvoText, CharacterSets) {
    // A TCharSet has one bit per code 0..255. Characters above 255 are dropped rather than masked,
    // as the 0x165 check shows.
    const TCharSet vowels = MakeCharSet(QString::fromUtf8("aeiouä€"));
    EXPECT_TRUE(IsCharInSet(QLatin1Char('e'), vowels));
    EXPECT_TRUE(IsCharInSet(QChar(0xE4), vowels));              // ä is 8-bit
    EXPECT_FALSE(IsCharInSet(QChar(0x20AC), vowels));           // € is above 255: never a member
    EXPECT_FALSE(IsCharInSet(QChar(0x0165), MakeCharSet("e"))); // 0x165 & 0xFF would be 'e'
    EXPECT_FALSE(IsCharInSet(QLatin1Char('b'), vowels));

    // Compares HexDigitSet with a hand-written hex test across every 8-bit code.
    for (int c = 0; c < 256; ++c) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        EXPECT_EQ(IsCharInSet(QChar(c), HexDigitSet), hex) << c;
    }
    EXPECT_FALSE(IsCharInSet(QChar(0xFF10), HexDigitSet)); // full-width digit zero

    EXPECT_EQ(RemoveChars("a-b_c-d", MakeCharSet("-_")), "abcd");
    // The € is above 255, so it can never be in a range and survives RemoveChars.
    EXPECT_EQ(RemoveChars(QString::fromUtf8("x€y"), CharRange('x', 'y')), QString::fromUtf8("€"));
    EXPECT_TRUE(CharRange('\xF0', '\xFF').test(0xFF));
    // A range whose start is after its end is empty, not reversed.
    EXPECT_TRUE(CharRange('b', 'a').none());
}

// Blanks, tabs, line breaks and control characters such as \x01 are removed from the ends, but the
// non-breaking space U+00A0 is kept.
TEST(WuvoText, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(TrimText(" \t\r\nab c\x01 "), "ab c");
    EXPECT_EQ(TrimLeftText("  a "), "a ");
    EXPECT_EQ(TrimRightText("  a "), "  a");
    EXPECT_EQ(TrimText(QString::fromUtf8("\u00A0a")), QString::fromUtf8("\u00A0a"));
}
