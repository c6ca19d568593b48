// The fault texts by code: the table's texts as the device's display names
// them, and "<none>" for every code outside 1..50.

#include "FaultText.h"

#include <QSet>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A code and the exact text GetFaultText must return for it.
struct FaultCase {
    int code;
    const char* text;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << "code " << c.code;
}

class FaultTexts : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTexts, CodeGivesItsText) {
    EXPECT_EQ(GetFaultText(GetParam().code), QString::fromLatin1(GetParam().text));
}

// Samples across the range, both ends 1 and 50 included, and codes outside it: 0, 51, a negative
// one and the largest 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Codes, FaultTexts,
    ::testing::Values(FaultCase{1, "Stator #1 or RTD #1 Alarm (ALAr St 1 or ALAr rt 1)"},
                      FaultCase{10, "Ambient or RTD #10 Alarm (ALAr Abnt or ALAr rt10)"},
                      FaultCase{11, "User Defined #1 or RTD #11 Alarm (ALAr USr1 or ALAr rt11)"},
                      FaultCase{15, "Stator #3 or RTD #3 Failure Alarm (FAiL St 3 or FAiL rt 3)"},
                      FaultCase{25, "Unit Over Temperature Alarm (ALAr Unit)"},
                      FaultCase{29, "Differential Channel B Alarm (ALAr diFb)"},
                      FaultCase{42, "User Defined #2 or RTD #12 Trip (triP USr2 or triP rt12)"},
                      FaultCase{43, "Digital Input #1 Trip (triP InP1)"},
                      FaultCase{50, "Differential Channel C Trip (triP diFC)"},
                      FaultCase{0, "<none>"}, FaultCase{51, "<none>"}, FaultCase{-1, "<none>"},
                      FaultCase{65535, "<none>"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // Test names allow only letters, digits and underscores, so the one negative code gets a
        // spelled-out name.
        return info.param.code < 0 ? std::string("minus1")
                                   : "code" + std::to_string(info.param.code);
    });

// Every code from FirstFaultCode to LastFaultCode needs a real text that ends in the closing
// parenthesis of its display name.
TEST(FaultTextTable, EveryCodeOfTheRangeHasItsOwnText) {
    QSet<QString> seen;
    for (int code = FirstFaultCode; code <= LastFaultCode; ++code) {
        const QString text = GetFaultText(code);
        EXPECT_NE(text, QStringLiteral("<none>")) << code;
        EXPECT_TRUE(text.endsWith(QLatin1Char(')'))) << code;
        seen.insert(text);
    }
    // The set drops duplicates, so its size equals LastFaultCode only if every text differs and
    // the range starts at 1.
    EXPECT_EQ(seen.size(), LastFaultCode);
}

} // namespace
