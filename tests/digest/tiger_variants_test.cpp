// Every Tiger compressor this processor can run agrees with the portable one.
#include "digest/tiger.h"
#include "variant_checks.h"

namespace kelvash::testing {
namespace {

using TigerVariant = VariantTest<TigerTraits>;

TEST_P(TigerVariant, MatchesPortableAtEveryBlockCountAndOffset)
{
    ExpectVariantMatchesPortable<TigerTraits>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Accelerated, TigerVariant, ::testing::Range<size_t>(1, TigerTraits::Variants().size()),
                         VariantParamName<TigerTraits>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TigerVariant);

TEST(TigerBestPath, EqualsPortableForEveryLengthAndOffset) { ExpectBestPathEqualsPortable<THC_tiger, TigerTraits>(); }

}  // namespace
}  // namespace kelvash::testing
