// The algorithm table: every algorithm reached by each of its names, its
// settings value pinned (the settings file stores it), its engine giving
// the stored known answers, and the table's own facts kept consistent.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "digest_test_support.h"
#include "digest/algorithms.h"
#include "digest/file_digest.h"

namespace kelvash::testing {
namespace {

struct Expected {
    AlgorithmId id;
    int settingsValue;      // what the settings file holds: never changes
    std::string_view cliName;
    size_t digits;
    std::vector<std::string_view> names;  // every spelling that must resolve to it
};

const std::vector<Expected> kExpected = {
    {AlgorithmId::Crc32, 0, "crc32", 8, {"crc32", "CRC-32", "CRC32", "Crc-32"}},
    {AlgorithmId::Md5, 1, "md5", 32, {"md5", "MD-5", "MD5"}},
    {AlgorithmId::Ripemd128, 2, "rmd128", 32, {"rmd128", "RMD128", "RIPEMD128", "ripemd-128", "RMD-128"}},
    {AlgorithmId::Ripemd160, 3, "rmd160", 40, {"rmd160", "RMD160", "RIPEMD-160", "ripemd160"}},
    {AlgorithmId::Sha1, 4, "sha1", 40, {"sha1", "SHA-1", "SHA1"}},
    {AlgorithmId::Sha256, 5, "sha256", 64, {"sha256", "SHA256", "sha-256", "SHA2-256"}},
    {AlgorithmId::Sha384, 6, "sha384", 96, {"sha384", "SHA384", "SHA-384", "sha2-384"}},
    {AlgorithmId::Sha512, 7, "sha512", 128, {"sha512", "SHA512", "Sha-512", "SHA2-512"}},
    {AlgorithmId::Tiger, 8, "tiger", 48, {"tiger", "TIGER", "Tiger"}},
    {AlgorithmId::Blake3, 9, "blake3", 64, {"blake3", "BLAKE3", "Blake-3"}},
    {AlgorithmId::Sha3_256, 10, "sha3-256", 64, {"sha3-256", "SHA3-256", "SHA3256", "sha-3-256"}},
    {AlgorithmId::Sha3_512, 11, "sha3-512", 128, {"sha3-512", "SHA3-512", "Sha3512"}},
    // b2sum --tag writes BLAKE2b, openssl dgst BLAKE2B-512.
    {AlgorithmId::Blake2b, 12, "blake2b", 128, {"blake2b", "BLAKE2b", "BLAKE2B", "BLAKE2B-512", "blake2b512"}},
    // xxhsum -H2 --tag writes XXH128.
    {AlgorithmId::Xxh128, 13, "xxh128", 32, {"xxh128", "XXH128", "XXH3-128", "xxh3128"}},
};

TEST(AlgorithmTable, HoldsEveryAlgorithmOnceInTheWindowsOrder)
{
    ASSERT_EQ(Algorithms().size(), kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        const Algorithm& a = Algorithms()[i];
        const Expected& want = kExpected[i];
        SCOPED_TRACE(std::string(want.cliName));
        EXPECT_EQ(a.id, want.id);
        EXPECT_EQ(a.SettingsValue(), want.settingsValue);
        EXPECT_EQ(a.cliName, want.cliName);
        EXPECT_EQ(a.DigestDigits(), want.digits);
        EXPECT_EQ(&AlgorithmOf(want.id), &a);
        EXPECT_EQ(AlgorithmBySettingsValue(want.settingsValue), &a);
        EXPECT_EQ(AlgorithmAt(static_cast<int>(i)), &a);
        EXPECT_LE(static_cast<size_t>(a.digestBytes), kLongestDigestBytes);
    }
    for (int value : {-1, 14, 100}) EXPECT_EQ(AlgorithmBySettingsValue(value), nullptr) << value;
}

// The window's AlgorithmIndex is the table's position; -1 (no item
// selected) and any index past the table stand for no algorithm.
TEST(AlgorithmTable, WindowIndexesOutsideTheTableAreNoAlgorithm)
{
    for (size_t i = 0; i < Algorithms().size(); ++i) EXPECT_EQ(AlgorithmIdAt(static_cast<int>(i)), Algorithms()[i].id);
    for (int index : {-1, static_cast<int>(kAlgorithmCount), 100}) {
        EXPECT_EQ(AlgorithmAt(index), nullptr) << index;
        EXPECT_FALSE(AlgorithmIdAt(index).has_value()) << index;
    }
}

TEST(AlgorithmTable, EveryNameResolvesToItsAlgorithm)
{
    for (const Expected& want : kExpected)
        for (std::string_view name : want.names)
            EXPECT_EQ(AlgorithmByName(name), &AlgorithmOf(want.id)) << name;
    for (std::string_view name : {"", "-", "sha", "sha2", "md4", "crc", "sha3", "sha3-384", "blake2",
                                  "blake2s", "blake2b-256", "xxh64"})
        EXPECT_EQ(AlgorithmByName(name), nullptr) << name;
}

// No name of one algorithm may be taken for another's.
TEST(AlgorithmTable, NoTwoAlgorithmsShareAName)
{
    for (const Algorithm& a : Algorithms()) {
        std::vector<std::string_view> names = {a.cliName, a.caption, a.tag};
        for (std::string_view alias : a.aliases)
            if (!alias.empty()) names.push_back(alias);
        for (std::string_view name : names) EXPECT_EQ(AlgorithmByName(name), &a) << name;
    }
}

TEST(AlgorithmTable, DigestLengthsStandForTheAlgorithmsCoreutilsWrites)
{
    const std::array<std::pair<size_t, AlgorithmId>, 7> byLength = {{{8, AlgorithmId::Crc32},
                                                                     {32, AlgorithmId::Md5},
                                                                     {40, AlgorithmId::Sha1},
                                                                     {48, AlgorithmId::Tiger},
                                                                     {64, AlgorithmId::Sha256},
                                                                     {96, AlgorithmId::Sha384},
                                                                     {128, AlgorithmId::Sha512}}};
    for (const auto& [digits, id] : byLength) EXPECT_EQ(AlgorithmByDigestDigits(digits), &AlgorithmOf(id)) << digits;
    for (size_t digits : {0, 7, 16, 33, 256}) EXPECT_EQ(AlgorithmByDigestDigits(digits), nullptr) << digits;
    // The newer algorithms share these lengths and are only ever named: a
    // 128-digit untagged line stays SHA-512.
    for (AlgorithmId named : {AlgorithmId::Sha3_256, AlgorithmId::Sha3_512, AlgorithmId::Blake2b})
        EXPECT_FALSE(AlgorithmOf(named).byLength) << AlgorithmOf(named).cliName;
    // Every algorithm's length names one of that length.
    for (const Algorithm& a : Algorithms()) {
        const Algorithm* found = AlgorithmByDigestDigits(a.DigestDigits());
        ASSERT_NE(found, nullptr) << a.cliName;
        EXPECT_EQ(found->DigestDigits(), a.DigestDigits());
    }
}

// Each row's engine, made by the table, gives the stored digests, and the
// digest size the row states.
TEST(AlgorithmTable, EnginesGiveTheKnownAnswers)
{
    DigestEngines engines;
    for (const Algorithm& a : Algorithms()) {
        SCOPED_TRACE(std::string(a.cliName));
        EXPECT_TRUE(a.selfTest());
        EXPECT_FALSE(a.implementation().empty());
        const std::unique_ptr<THC_hash> made = a.make();
        EXPECT_EQ(made->DigestBytes(), a.digestBytes);
        EXPECT_EQ(made->Algorithm(), a.name());
        THC_hash& owned = engines.ComponentFor(a.id);
        EXPECT_EQ(&owned, &engines.ComponentFor(a.id));  // made once
        for (std::string_view text : {std::string_view(""), std::string_view("abc")}) {
            const std::vector<uint8_t> bytes(text.begin(), text.end());
            EXPECT_EQ(DigestOf(*made, bytes), StoredDigest(a.cliName, text)) << '"' << text << '"';
            EXPECT_EQ(DigestOf(owned, bytes), StoredDigest(a.cliName, text)) << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace kelvash::testing
