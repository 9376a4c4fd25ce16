// The variant an engine runs is measured at run time: whatever the timings,
// only variants this processor can run are ever run or chosen, and forcing
// the portable paths still gives the portable one.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "digest/crc32.h"
#include "digest/engine_variants.h"
#include "digest/md5.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/tiger.h"

namespace kelvash::testing {
namespace {

TEST(FastestVariantIndex, RunsAndChoosesOnlyRunnableVariants)
{
    const struct {
        // Each case lists which non-portable indices can run and how many variants there are: none
        // of 3, only 2 of 3, 1 and 2 of 3, and 1 of 2.
        std::set<size_t> runnable;  // besides 0, the portable one
        size_t count;
    } cases[] = {{{}, 3}, {{2}, 3}, {{1, 2}, 3}, {{1}, 2}};
    for (const auto& c : cases) {
        std::set<size_t> ran;
        const size_t chosen = FastestVariantIndex(
            c.count, [&](size_t i) { return c.runnable.count(i) > 0; }, [&](size_t i) { ran.insert(i); });
        // Whatever the timings, the result is the portable index or one the runs predicate
        // accepted.
        EXPECT_TRUE(chosen == 0 || c.runnable.count(chosen)) << chosen;
        if (c.runnable.empty()) {
            // With only the portable variant runnable there is no choice, so the timing callback
            // must not be called at all.
            EXPECT_TRUE(ran.empty()) << "nothing to choose between, nothing to time";
        } else {
            std::set<size_t> expected = c.runnable;
            expected.insert(0);
            // Otherwise every runnable index and the portable one must each be timed at least
            // once, and no other index.
            EXPECT_EQ(ran, expected);
        }
    }
}

// Looks up the variant whose name equals the class's chosen implementation; found stays false if
// no name matches or that variant cannot run here.
template <typename Hash, typename Traits>
void ExpectChosenRunsHere()
{
    const std::string_view name = Hash::ImplementationName();
    bool found = false;
    for (const auto& v : Traits::Variants())
        if (v.name == name) found = v.runs(cpu::Detected());
    EXPECT_TRUE(found) << Hash::GetAlgorithm() << ": " << name;
    cpu::ForcePortable(true);
    // With forcing on the class must report the first table entry, the portable one; forcing is
    // switched off again afterwards for the checks that follow.
    EXPECT_EQ(Hash::ImplementationName(), Traits::Variants().front().name);
    cpu::ForcePortable(false);
}

TEST(ChosenVariant, IsOneThisProcessorRunsAndPortableWhenForced)
{
    ExpectChosenRunsHere<THC_md5, Md5Traits>();
    ExpectChosenRunsHere<THC_ripemd128, Ripemd128Traits>();
    ExpectChosenRunsHere<THC_ripemd160, Ripemd160Traits>();
    ExpectChosenRunsHere<THC_sha1, Sha1Traits>();
    ExpectChosenRunsHere<THC_sha256, Sha256Traits>();
    ExpectChosenRunsHere<THC_sha512, Sha512Traits>();
    ExpectChosenRunsHere<THC_tiger, TigerTraits>();
    // CRC-32 has no Traits type here, so the same lookup is written out against its own variant
    // list and name function.
    bool crcFound = false;
    for (const auto& v : Crc32Variants())
        if (v.name == Crc32ImplementationName()) crcFound = v.runs(cpu::Detected());
    EXPECT_TRUE(crcFound) << Crc32ImplementationName();
}

}  // namespace
}  // namespace kelvash::testing
