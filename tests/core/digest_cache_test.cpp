// DigestCache: a digest is found again only for the same file as it was
// (every part of its identity) and the same algorithm, only well-formed
// digests are kept, and past its capacity the entry used least recently
// goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/digest_cache.h"

namespace kelvash {
namespace {

using platform::FileIdentity;

const FileIdentity kFile{.device = 2049, .inode = 131, .size = 3, .modified = 1700000000123456789,
                         .changed = 1700000000123456789};
const std::string kSha256 = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// Each part of the identity, and the algorithm, tells one entry from another.
TEST(DigestCacheTest, FindsOnlyTheSameFileAsItWasWithTheSameAlgorithm)
{
    struct Case {
        const char* what;
        std::function<void(FileIdentity&)> change;
        AlgorithmId algorithm;
        bool found;
    };
    const Case cases[] = {
        {"the same file", [](FileIdentity&) {}, AlgorithmId::Sha256, true},
        {"another algorithm", [](FileIdentity&) {}, AlgorithmId::Sha3_256, false},
        {"another device", [](FileIdentity& f) { f.device++; }, AlgorithmId::Sha256, false},
        {"another inode", [](FileIdentity& f) { f.inode++; }, AlgorithmId::Sha256, false},
        {"another size", [](FileIdentity& f) { f.size++; }, AlgorithmId::Sha256, false},
        {"written a nanosecond later", [](FileIdentity& f) { f.modified++; }, AlgorithmId::Sha256, false},
        {"its time set back", [](FileIdentity& f) { f.changed++; }, AlgorithmId::Sha256, false},
    };
    DigestCache cache;
    ASSERT_TRUE(cache.Keep(kFile, AlgorithmId::Sha256, kSha256));
    for (const Case& c : cases) {
        FileIdentity file = kFile;
        c.change(file);
        const std::optional<std::string> found = cache.Find(file, c.algorithm);
        EXPECT_EQ(found.has_value(), c.found) << c.what;
        if (c.found && found) {
            EXPECT_EQ(*found, kSha256) << c.what;
        }
    }
}

// The text comes back as it went in, for the shortest and the longest
// digests; anything that is not such a digest is refused and not kept.
TEST(DigestCacheTest, KeepsWellFormedDigestsOnly)
{
    struct Case {
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {"352441C2", true},                                   // CRC-32
        {std::string(128, 'F'), true},                        // 64 bytes
        {"0123456789ABCDEF", true},
        {"", false},                                          // no digest: a failure
        {std::string(130, 'A'), false},                       // longer than any digest
        {"352441C", false},                                   // half a byte
        {"352441c2", false},                                  // not as the engines write it
        {"35 441C2", false},
        {"35G441C2", false},
    };
    for (const Case& c : cases) {
        DigestCache cache;
        EXPECT_EQ(cache.Keep(kFile, AlgorithmId::Crc32, c.text), c.kept) << c.text;
        EXPECT_EQ(cache.Size(), c.kept ? 1u : 0u) << c.text;
        EXPECT_EQ(cache.HasAny(AlgorithmId::Crc32), c.kept) << c.text;
        const std::optional<std::string> found = cache.Find(kFile, AlgorithmId::Crc32);
        EXPECT_EQ(found, c.kept ? std::optional<std::string>(c.text) : std::nullopt) << c.text;
    }
}

FileIdentity Numbered(uint64_t inode)
{
    FileIdentity f = kFile;
    f.inode = inode;
    return f;
}

// Past the capacity the entry used least recently goes: kept or found, a
// use puts an entry last in line. Replacing an entry adds none.
TEST(DigestCacheTest, EvictsTheEntryUsedLeastRecently)
{
    DigestCache cache(3);
    ASSERT_TRUE(cache.Keep(Numbered(1), AlgorithmId::Md5, "01"));
    ASSERT_TRUE(cache.Keep(Numbered(2), AlgorithmId::Md5, "02"));
    ASSERT_TRUE(cache.Keep(Numbered(3), AlgorithmId::Md5, "03"));
    ASSERT_TRUE(cache.Find(Numbered(1), AlgorithmId::Md5));       // 2 is now the oldest
    ASSERT_TRUE(cache.Keep(Numbered(3), AlgorithmId::Md5, "33"));  // replaced, not added
    EXPECT_EQ(cache.Size(), 3u);
    ASSERT_TRUE(cache.Keep(Numbered(4), AlgorithmId::Sha1, "04"));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_FALSE(cache.Find(Numbered(2), AlgorithmId::Md5)) << "the oldest goes";
    EXPECT_EQ(cache.Find(Numbered(1), AlgorithmId::Md5), "01");
    EXPECT_EQ(cache.Find(Numbered(3), AlgorithmId::Md5), "33");
    EXPECT_EQ(cache.Find(Numbered(4), AlgorithmId::Sha1), "04");

    // Now 1 (found before 3 and 4) is the oldest.
    ASSERT_TRUE(cache.Keep(Numbered(5), AlgorithmId::Md5, "05"));
    EXPECT_FALSE(cache.Find(Numbered(1), AlgorithmId::Md5));
    // The count per algorithm follows the evictions.
    cache.Keep(Numbered(6), AlgorithmId::Md5, "06");
    cache.Keep(Numbered(7), AlgorithmId::Md5, "07");
    EXPECT_FALSE(cache.HasAny(AlgorithmId::Sha1)) << "its one entry went";
    EXPECT_TRUE(cache.HasAny(AlgorithmId::Md5));

    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(cache.HasAny(AlgorithmId::Md5));
    EXPECT_FALSE(cache.Find(Numbered(7), AlgorithmId::Md5));
}

}  // namespace
}  // namespace kelvash
