// Every RIPEMD-128 and RIPEMD-160 compressor this processor can run agrees
// with the portable one, and so does each class on its best path.
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "variant_checks.h"

namespace kelvash::testing {
namespace {

using Ripemd128Variant = VariantTest<Ripemd128Traits>;
using Ripemd160Variant = VariantTest<Ripemd160Traits>;

TEST_P(Ripemd128Variant, MatchesPortableAtEveryBlockCountAndOffset)
{
    ExpectVariantMatchesPortable<Ripemd128Traits>(GetParam());
}

TEST_P(Ripemd160Variant, MatchesPortableAtEveryBlockCountAndOffset)
{
    ExpectVariantMatchesPortable<Ripemd160Traits>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Accelerated, Ripemd128Variant,
                         ::testing::Range<size_t>(1, Ripemd128Traits::Variants().size()),
                         VariantParamName<Ripemd128Traits>);
INSTANTIATE_TEST_SUITE_P(Accelerated, Ripemd160Variant,
                         ::testing::Range<size_t>(1, Ripemd160Traits::Variants().size()),
                         VariantParamName<Ripemd160Traits>);

TEST(RipemdBestPath, Ripemd128EqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_ripemd128, Ripemd128Traits>();
}

TEST(RipemdBestPath, Ripemd160EqualsPortableForEveryLengthAndOffset)
{
    ExpectBestPathEqualsPortable<THC_ripemd160, Ripemd160Traits>();
}

}  // namespace
}  // namespace kelvash::testing
