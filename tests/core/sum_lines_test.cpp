// The sum and tag lines as coreutils writes them, and the names of the
// algorithms in tags and by digest length.
#include <gtest/gtest.h>

#include "core/sum_lines.h"

namespace kelvash {
namespace {

struct LineCase {
    std::string_view name;
    std::string_view sum;
    std::string_view tag;  // with SHA1
};

const LineCase kCases[] = {
    {"plain.txt", "D  plain.txt\n", "SHA1 (plain.txt) = D\n"},
    {"sp ace", "D  sp ace\n", "SHA1 (sp ace) = D\n"},
#ifdef _WIN32
    // A backslash separates folders there, as "/" does: not escaped alone.
    {"a\\b", "D  a\\b\n", "SHA1 (a\\b) = D\n"},
    {"a\\b\n", "\\D  a\\\\b\\n\n", "\\SHA1 (a\\\\b\\n) = D\n"},
#else
    {"a\\b", "\\D  a\\\\b\n", "\\SHA1 (a\\\\b) = D\n"},
#endif
    {"n\nl", "\\D  n\\nl\n", "\\SHA1 (n\\nl) = D\n"},
    {"c\rr", "\\D  c\\rr\n", "\\SHA1 (c\\rr) = D\n"},
    {"\xE6\x97\xA5", "D  \xE6\x97\xA5\n", "SHA1 (\xE6\x97\xA5) = D\n"},
    {"caf\xE9", "D  caf\xE9\n", "SHA1 (caf\xE9) = D\n"},
};

TEST(SumLines, EscapedAsCoreutilsDoes)
{
    for (const LineCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(SumLine("D", c.name), c.sum);
        EXPECT_EQ(TagLine(4, "D", c.name), c.tag);
        std::string back;
        ASSERT_TRUE(UnescapeName(EscapeName(c.name), back));
        EXPECT_EQ(back, c.name);
    }
}

TEST(SumLines, TagsOfEveryAlgorithmAndTheirSpellings)
{
    const std::string_view tags[] = {"CRC32",  "MD5",    "RIPEMD128", "RIPEMD160", "SHA1",
                                     "SHA256", "SHA384", "SHA512",    "TIGER"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(AlgorithmTag(i), tags[i]);
        EXPECT_EQ(AlgorithmFromTag(tags[i]), i);
    }
    EXPECT_EQ(AlgorithmTag(9), "");
    EXPECT_EQ(AlgorithmTag(-1), "");
    EXPECT_EQ(AlgorithmFromTag("sha-256"), 5);
    EXPECT_EQ(AlgorithmFromTag("RMD160"), 3);
    EXPECT_EQ(AlgorithmFromTag("RIPEMD-160"), 3);
    EXPECT_EQ(AlgorithmFromTag("Tiger"), 8);
    EXPECT_EQ(AlgorithmFromTag("MD4"), -1);
    EXPECT_EQ(AlgorithmFromTag("SHA224"), -1);
    EXPECT_EQ(AlgorithmFromTag(""), -1);
}

TEST(SumLines, AlgorithmByDigestLength)
{
    const std::pair<size_t, int> lengths[] = {{8, 0},  {32, 1}, {40, 4}, {48, 8}, {64, 5},
                                              {96, 6}, {128, 7}, {0, -1}, {16, -1}, {56, -1}};
    for (const auto& [digits, algorithm] : lengths) EXPECT_EQ(AlgorithmFromDigestLength(digits), algorithm) << digits;
    for (int i = 0; i < 9; ++i) {
        // Every length names an algorithm of that length.
        const int found = AlgorithmFromDigestLength(DigestLength(i));
        EXPECT_EQ(DigestLength(found), DigestLength(i));
    }
}

TEST(SumLines, BadEscapesAreRefused)
{
    std::string out;
    for (std::string_view bad : {"\\", "a\\", "\\t", "\\0", "x\\ y"}) EXPECT_FALSE(UnescapeName(bad, out)) << bad;
}

TEST(SumLines, LowerHexLeavesOnlyDigitsChanged)
{
    EXPECT_EQ(LowerHex("09AFaf"), "09afaf");
}

}  // namespace
}  // namespace kelvash
