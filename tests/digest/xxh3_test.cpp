// XXH3-128: known answers on the reference's generated buffer, every
// length's streaming against one piece, and every stripe accumulator
// against the portable one.
#include "digest/xxh3.h"

#include "tree_engine_checks.h"

namespace kelvash::testing {
namespace {

// The reference's sanity buffer: the top byte of a generator multiplied by
// its 64-bit prime at each step.
std::vector<uint8_t> SanityBuffer(size_t n)
{
    std::vector<uint8_t> out(n);
    uint64_t gen = 0x9E3779B1u;
    for (uint8_t& b : out) {
        b = static_cast<uint8_t>(gen >> 56);
        gen *= 0x9E3779B185EBCA87ull;
    }
    return out;
}

struct Vector {
    size_t length;
    const char* hex;  // high half first, as xxhsum -H2 prints
};

// Seed 0, one per code path: 0, 1-3, 4-8, 9-16, 17-128, 129-240, and the
// long form with and without a scramble and a partial last block.
constexpr Vector kSanity[] = {
    {0, "99aa06d3014798d86001c324468d497f"},    {1, "a6cd5e9392000f6ac44bdff4074eecdb"},
    {6, "9694e719a50d5bbab3670d4e3433079c"},    {12, "f0d757519daa69f3ac713755e669b3aa"},
    {24, "38b743e62d36c245e0cd03a55c67fb66"},   {48, "902509d02be4612138c21d9ab227c26d"},
    {80, "1b99d942679b886f4a8493e30e045ab1"},   {195, "b9f4a641ec0b398022c90da6224bad51"},
    {403, "21a8a2f2d52dcdb88f23b428730c6887"},  {512, "3abf5ea6711e29682670a49459b231da"},
    {2048, "4d222afea62ca9448c9a8e3f25d392d6"}, {2240, "b14de1856769c469644826e2b5fafeae"},
    {2367, "fe8465c7bb2ec02cd4771b3a18e7f2fe"},
};

TEST(Xxh3, SanityValuesWholeByteAtATimeAndInPieces)
{
    for (const Vector& v : kSanity) {
        SCOPED_TRACE(v.length);
        const std::vector<uint8_t> message = SanityBuffer(v.length);
        EXPECT_EQ(HexOf<THC_xxh3_128>(message), v.hex);
        EXPECT_EQ(HexOf<THC_xxh3_128>(message, std::vector<size_t>(v.length, 1)), v.hex);
        EXPECT_EQ(HexOf<THC_xxh3_128>(message, RandomPieces(v.length, 9)), v.hex);
    }
}

TEST(Xxh3, SanityValuesOnThePortablePath)
{
    cpu::ForcePortable(true);
    for (const Vector& v : kSanity) EXPECT_EQ(HexOf<THC_xxh3_128>(SanityBuffer(v.length)), v.hex) << v.length;
    cpu::ForcePortable(false);
}

// Every length across the short forms, the 256-byte buffer and the first
// scrambles, cut at every 13th byte and around the 64-byte stripes: the
// last stripe may lie partly in bytes already accumulated.
TEST(Xxh3, CutAnywhereEqualsWhole)
{
    const std::vector<uint8_t> data = RandomBytes(2200, 4);
    for (size_t length = 0; length <= data.size(); length += (length < 300 ? 1 : 37)) {
        std::vector<size_t> cuts;
        for (size_t c = 0; c <= length; c += 13) cuts.push_back(c);
        for (size_t edge = 0; edge <= length; edge += 64)
            for (size_t d : {edge - 1, edge, edge + 1}) cuts.push_back(d);
        cuts.push_back(length - 1);
        ExpectEveryCutEqualsWhole<THC_xxh3_128>(std::span(data.data(), length), cuts);
    }
}

TEST(Xxh3, ChosenPathEqualsPortable)
{
    if (THC_xxh3_128::ImplementationName() == "portable") GTEST_SKIP() << "only the portable path runs here";
    ExpectChosenEqualsPortable<THC_xxh3_128>(20 * 1024, 97);
}

// Every accumulator leaves the portable one's words, starting anywhere in
// a block of 16 stripes and running across one or more scrambles.
class Xxh3Stripes : public ::testing::TestWithParam<size_t> {};

TEST_P(Xxh3Stripes, MatchesPortable)
{
    const auto& variant = xxh3::Variants()[GetParam()];
    if (!variant.runs(cpu::Detected())) GTEST_SKIP() << variant.name << " needs features this CPU lacks";
    const std::vector<uint8_t> data = RandomBytes(40 * 64 + 5, 6);
    for (uint32_t start = 0; start < xxh3::kStripesPerBlock; ++start) {
        for (size_t stripes = 0; stripes <= 40; ++stripes) {
            std::array<uint64_t, 8> expected, got;
            for (size_t i = 0; i < 8; ++i) expected[i] = got[i] = 0x0123456789ABCDEFull * (i + 1);
            uint32_t expectedStripe = start, gotStripe = start;
            xxh3::StripesPortable(expected.data(), data.data() + 5, stripes, &expectedStripe);
            variant.fn(got.data(), data.data() + 5, stripes, &gotStripe);
            ASSERT_EQ(got, expected) << variant.name << ": " << stripes << " stripes from " << start;
            ASSERT_EQ(gotStripe, expectedStripe);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Accelerated, Xxh3Stripes, ::testing::Range<size_t>(1, xxh3::Variants().size()));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Xxh3Stripes);

TEST(Xxh3, SelfTestAndClassValues)
{
    EXPECT_TRUE(THC_xxh3_128::SelfTest());
    THC_xxh3_128 h;
    EXPECT_EQ(h.HashSize(), 128);
    EXPECT_EQ(h.Algorithm(), "XXH3-128");
    EXPECT_EQ(h.Id(), THC_xxh3_128::GetId());
}

TEST(Xxh3, UseBeforeInitRaises) { ExpectNotInitializedRaises<THC_xxh3_128>(); }

}  // namespace
}  // namespace kelvash::testing
