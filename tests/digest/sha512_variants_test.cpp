// Every SHA-384/512 compressor this processor can run agrees with the
// portable one.
#include "digest/sha512.h"
#include "variant_checks.h"

namespace kelvash::testing {
namespace {

using Sha512Variant = VariantTest<Sha512Traits>;

// Each parameter is an index into Sha512Traits::Variants(), and ExpectVariantMatchesPortable
// compares that variant's chaining words with index 0, the portable compressor's.
TEST_P(Sha512Variant, MatchesPortableAtEveryBlockCountAndOffset)
{
    ExpectVariantMatchesPortable<Sha512Traits>(GetParam());
}

// The range starts at 1 so the portable variant is never compared with itself; a table holding
// only that variant gives an empty range.
INSTANTIATE_TEST_SUITE_P(Accelerated, Sha512Variant, ::testing::Range<size_t>(1, Sha512Traits::Variants().size()),
                         VariantParamName<Sha512Traits>);
// Lets that empty range pass instead of being reported as an uninstantiated suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Sha512Variant);

TEST(Sha512BestPath, Sha384EqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_sha384, Sha512Traits>();
}

TEST(Sha512BestPath, Sha512EqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_sha512, Sha512Traits>();
}

}  // namespace
}  // namespace kelvash::testing
