// The sum and tag lines as coreutils writes them.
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
        EXPECT_EQ(TagLine(AlgorithmId::Sha1, "D", c.name), c.tag);
        std::string back;
        ASSERT_TRUE(UnescapeName(EscapeName(c.name), back));
        EXPECT_EQ(back, c.name);
    }
}

TEST(SumLines, TagLinesCarryTheTagCoreutilsWrites)
{
    const std::pair<AlgorithmId, std::string_view> tags[] = {
        {AlgorithmId::Crc32, "CRC32"},   {AlgorithmId::Md5, "MD5"},       {AlgorithmId::Ripemd128, "RIPEMD128"},
        {AlgorithmId::Ripemd160, "RIPEMD160"}, {AlgorithmId::Sha1, "SHA1"}, {AlgorithmId::Sha256, "SHA256"},
        {AlgorithmId::Sha384, "SHA384"}, {AlgorithmId::Sha512, "SHA512"}, {AlgorithmId::Tiger, "TIGER"},
        // b3sum has no tag form; coreutils' cksum -a blake3 (9.x) writes BLAKE3.
        {AlgorithmId::Blake3, "BLAKE3"},
        // rhash --bsd; coreutils 9.1 has no SHA-3 in cksum -a.
        {AlgorithmId::Sha3_256, "SHA3-256"}, {AlgorithmId::Sha3_512, "SHA3-512"},
        // b2sum --tag and cksum -a blake2b (coreutils 9.1).
        {AlgorithmId::Blake2b, "BLAKE2b"},
        // xxhsum -H2 --tag.
        {AlgorithmId::Xxh128, "XXH128"},
    };
    ASSERT_EQ(std::size(tags), Algorithms().size());
    for (const auto& [id, tag] : tags) EXPECT_EQ(TagLine(id, "D", "f"), std::string(tag) + " (f) = D\n");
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
