// Our code point tables against the libraries they were made from, over
// every code point, so a Unicode update on Linux shows here first (and
// the Windows build, which has only the tables, stays in step).
#include <gtest/gtest.h>

#include "core/code_point_tables.h"
#include "core/display_width.h"
#include "core/name_order.h"

#ifndef _WIN32
#include <unicode/uchar.h>

#include <locale.h>
#include <wctype.h>
#endif

namespace kelvash {
namespace {

#ifndef _WIN32
TEST(CodePointTables, WideRangesAreIcusEastAsianWidth)
{
    int differences = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && differences < 10; ++c) {
        const int eaw = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        const bool wide = eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH;
        if (IsEastAsianWide(static_cast<char32_t>(c)) != wide) {
            ADD_FAILURE() << "U+" << std::hex << c << ": ICU says " << (wide ? "wide" : "narrow")
                          << " (regenerate with scripts/code_point_tables.cpp)";
            ++differences;
        }
    }
}

TEST(CodePointTables, UpperCaseIsTheCLibrarys)
{
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!locale) GTEST_SKIP() << "no C.UTF-8 locale to compare with";
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF && differences < 10; ++c) {
        if (c >= 0xDC80 && c <= 0xDCFF) continue;  // stand-ins for stray bytes
        const auto expected = static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), locale));
        if (UpperCodePoint(c) != expected) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << " upper: table "
                          << static_cast<uint32_t>(UpperCodePoint(c)) << ", C library " << static_cast<uint32_t>(expected);
            ++differences;
        }
    }
    ::freelocale(locale);
}
#endif

// What both systems must give alike, from the tables alone.
TEST(CodePointTables, KnownAnswers)
{
    EXPECT_TRUE(IsEastAsianWide(U'あ'));
    EXPECT_TRUE(IsEastAsianWide(U'Ａ'));       // fullwidth
    EXPECT_TRUE(IsEastAsianWide(U'\U00020000'));  // CJK extension B
    EXPECT_FALSE(IsEastAsianWide(U'ｱ'));       // halfwidth katakana
    EXPECT_FALSE(IsEastAsianWide(U'é'));
    EXPECT_FALSE(IsEastAsianWide(U'\u00B1'));  // ambiguous counts as narrow
    EXPECT_EQ(UpperCodePoint(U'a'), U'A');
    EXPECT_EQ(UpperCodePoint(U'é'), U'É');
    EXPECT_EQ(UpperCodePoint(U'ā'), U'Ā');  // alternating pairs
    EXPECT_EQ(UpperCodePoint(U'Ā'), U'Ā');
    EXPECT_EQ(UpperCodePoint(U'ｚ'), U'Ｚ');
    EXPECT_EQ(UpperCodePoint(U'ω'), U'Ω');
    EXPECT_EQ(UpperCodePoint(U'あ'), U'あ');
    EXPECT_EQ(DisplayWidth("aあｱ\xff"), 1u + 2u + 1u + 1u);
    EXPECT_TRUE(NameBefore("éa", "ÉB"));
    EXPECT_TRUE(NameBefore("ａ", "Ｂ"));
}

}  // namespace
}  // namespace kelvash
