// Every Keccak absorber and BLAKE2b compressor this processor can run
// agrees with the portable one, from random states, at every block count
// up to 17 and at odd offsets; and each class gives the portable digest on
// its best path.
#include <random>

#include "digest/blake2b.h"
#include "digest/keccak.h"
#include "digest/sha3.h"
#include "variant_checks.h"

namespace kelvash::testing {
namespace {

template <typename Word>
std::vector<Word> RandomWords(size_t n, uint32_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<Word> out(n);
    for (Word& w : out) w = static_cast<Word>(rng());
    return out;
}

// Runs run(words, data) on the portable and the indexed variant's state
// for every block count 0..17 at offsets 0..7, then once on 1 MiB.
template <typename Run>
void ExpectSameState(size_t words, size_t blockBytes, Run run)
{
    const std::vector<uint8_t> data = RandomBytes((1 << 20) + 16, 21);
    for (size_t offset = 0; offset < 8; ++offset) {
        for (size_t blocks = 0; blocks <= 17; ++blocks) {
            std::vector<uint64_t> reference = RandomWords<uint64_t>(words, static_cast<uint32_t>(offset * 100 + blocks));
            std::vector<uint64_t> tested = reference;
            run(false, reference.data(), data.data() + offset, blocks);
            run(true, tested.data(), data.data() + offset, blocks);
            ASSERT_EQ(tested, reference) << blocks << " blocks at offset " << offset;
        }
    }
    std::vector<uint64_t> reference = RandomWords<uint64_t>(words, 7);
    std::vector<uint64_t> tested = reference;
    run(false, reference.data(), data.data() + 3, (1 << 20) / blockBytes);
    run(true, tested.data(), data.data() + 3, (1 << 20) / blockBytes);
    EXPECT_EQ(tested, reference);
}

using KeccakVariant = VariantTest<THC_sha3_256>;

TEST_P(KeccakVariant, MatchesPortableAtBothRates)
{
    const auto variants = KeccakVariants();
    for (size_t rateWords : {size_t{17}, size_t{9}}) {
        SCOPED_TRACE("rate words " + std::to_string(rateWords));
        ExpectSameState(kKeccakWords, rateWords * 8, [&](bool tested, uint64_t* s, const uint8_t* p, size_t n) {
            (tested ? variants[GetParam()] : variants.front()).fn(s, p, n, rateWords);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Accelerated, KeccakVariant, ::testing::Range<size_t>(1, KeccakVariants().size()),
                         VariantParamName<THC_sha3_256>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeccakVariant);

using Blake2bVariant = VariantTest<THC_blake2b>;

// The counter's carry into its high word and the last-block flag, as well
// as ordinary blocks: the random state sets both words and the flag.
TEST_P(Blake2bVariant, MatchesPortableWithAnyCounterAndFlag)
{
    const auto variants = THC_blake2b::Variants();
    for (uint32_t blockBytes : {uint32_t{128}, uint32_t{0}, uint32_t{77}}) {
        SCOPED_TRACE("block bytes " + std::to_string(blockBytes));
        ExpectSameState(blake2b::kChainWords, blake2b::kBlockBytes,
                        [&](bool tested, uint64_t* s, const uint8_t* p, size_t n) {
                            (tested ? variants[GetParam()] : variants.front()).fn(s, p, n, blockBytes);
                        });
    }
}

TEST_P(Blake2bVariant, CarriesTheCounterIntoItsHighWord)
{
    const auto variants = THC_blake2b::Variants();
    const std::vector<uint8_t> data = RandomBytes(4 * blake2b::kBlockBytes, 22);
    std::vector<uint64_t> reference(blake2b::kChainWords, 0);
    reference[blake2b::kCounterLo] = ~uint64_t{0} - 200;
    std::vector<uint64_t> tested = reference;
    variants.front().fn(reference.data(), data.data(), 4, 128);
    variants[GetParam()].fn(tested.data(), data.data(), 4, 128);
    EXPECT_EQ(reference[blake2b::kCounterHi], 1u);
    EXPECT_EQ(tested, reference);
}

INSTANTIATE_TEST_SUITE_P(Accelerated, Blake2bVariant, ::testing::Range<size_t>(1, THC_blake2b::Variants().size()),
                         VariantParamName<THC_blake2b>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Blake2bVariant);

TEST(SpongeHaifaBestPath, Sha3_256EqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_sha3_256, THC_sha3_256>();
}

TEST(SpongeHaifaBestPath, Sha3_512EqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_sha3_512, THC_sha3_512>();
}

TEST(SpongeHaifaBestPath, Blake2bEqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_blake2b, THC_blake2b>();
}

}  // namespace
}  // namespace kelvash::testing
