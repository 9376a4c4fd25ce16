// Digests through the cache: files known unchanged are not read again (the
// files opened are counted through the read watch), the outcomes come in
// list order with the digests a read gives, and whatever may have changed
// (contents, size, times, readability) is read again; failures are never
// kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include "support/without_privileges.h"
#endif

#include "core/cached_digest.h"
#include "core/digest_cache.h"
#include "core/parallel_digest.h"
#include "core_test_files.h"
#include "support/open_count.h"

namespace kelvash {
namespace {

using testing::OpenCount;
using testing::TempTree;

struct Seen {
    size_t index;
    std::string digest;
    uint64_t size;
    bool failed;
};

class CachedDigestTest : public ::testing::Test {
protected:
    // A file written an hour ago, as far as its time tells: settled.
    std::string Old(const std::string& name, const std::string& bytes)
    {
        const std::string p = tree.Write(name, bytes);
        Age(p);
        return p;
    }
    static void Age(const std::string& p)
    {
        std::filesystem::last_write_time(std::filesystem::u8path(p),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    std::vector<Seen> Run(const std::vector<std::string>& paths, AlgorithmId algorithm = AlgorithmId::Sha256,
                          DigestCache* through = nullptr, unsigned workers = 2)
    {
        ParallelDigestOptions options;
        options.workers = workers;
        options.cache = through ? through : &cache;
        options.knownBytes = &knownBytes;
        std::vector<Seen> seen;
        DigestJobsInOrder(
            JobsOf(paths, algorithm),
            [&](size_t i, FileDigestOutcome& o) {
                seen.push_back({i, o.result.text, o.info.size, o.result.openFailed || o.result.readFailed});
                return true;
            },
            options);
        return seen;
    }
    // What a run without the cache gives.
    std::vector<Seen> Uncached(const std::vector<std::string>& paths, AlgorithmId algorithm = AlgorithmId::Sha256)
    {
        std::vector<Seen> seen;
        DigestJobsInOrder(JobsOf(paths, algorithm), [&](size_t i, FileDigestOutcome& o) {
            seen.push_back({i, o.result.text, o.info.size, o.result.openFailed || o.result.readFailed});
            return true;
        });
        return seen;
    }
    static void ExpectSame(const std::vector<Seen>& got, const std::vector<Seen>& want, const char* what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].index, i) << what << ": outcomes in list order";
            EXPECT_EQ(got[i].digest, want[i].digest) << what << ", row " << i;
            EXPECT_EQ(got[i].size, want[i].size) << what << ", row " << i;
            EXPECT_EQ(got[i].failed, want[i].failed) << what << ", row " << i;
        }
    }

    // Runs through the cache, and checks its outcomes against a run without
    // it; gives the files the run through the cache opened.
    std::map<std::string, int> Compared(const std::vector<std::string>& paths, const char* what,
                                        AlgorithmId algorithm = AlgorithmId::Sha256)
    {
        const std::vector<Seen> want = Uncached(paths, algorithm);
        opens.Take();
        ExpectSame(Run(paths, algorithm), want, what);
        return opens.Take();
    }

    TempTree tree;
    DigestCache cache;
    std::atomic<uint64_t> knownBytes{0};  // of the files the cache answered
    OpenCount opens;
};

// A second run reads only the files it has not read: one file added to a
// long list, the list in another order, the same file twice; the known
// outcomes come between the read ones in list order. Another algorithm
// reads everything again, and going back to the first reads nothing.
TEST_F(CachedDigestTest, ReadsOnlyWhatItDoesNotKnow)
{
    std::vector<std::string> list;
    for (int i = 0; i < 40; ++i) list.push_back(Old(std::to_string(i) + ".f", std::string(size_t(i) * 997, 'a' + i % 26)));
    EXPECT_EQ(Compared(list, "first run").size(), list.size()) << "every file read once";

    const std::string added = Old("added", "abc");
    std::vector<std::string> longer = list;
    longer.insert(longer.begin() + 17, added);
    longer.push_back(list[3]);
    std::reverse(longer.begin(), longer.begin() + 10);
    EXPECT_EQ(Compared(longer, "one file added"), (std::map<std::string, int>{{added, 1}})) << "the new file only";

    EXPECT_EQ(Compared(list, "another algorithm", AlgorithmId::Crc32).size(), list.size());
    knownBytes = 0;
    EXPECT_TRUE(Compared(list, "back to the first algorithm").empty());
    uint64_t listBytes = 0;
    for (const std::string& p : list) listBytes += std::filesystem::file_size(std::filesystem::u8path(p));
    EXPECT_EQ(knownBytes.load(), listBytes) << "the bytes not read, for the progress";
}

// Whatever may have changed a file's bytes has it read again: the cache
// never gives the digest of what the file held before.
TEST_F(CachedDigestTest, ReadsAgainAFileThatMayHaveChanged)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
    };
    const Case cases[] = {
        {"appended to", [](const std::string& p) {
             std::ofstream(std::filesystem::u8path(p), std::ios::app) << "more";
             Age(p);
         }},
        {"rewritten, same size, time moved on", [](const std::string& p) {
             std::ofstream(std::filesystem::u8path(p), std::ios::trunc) << "ABC";
             std::filesystem::last_write_time(std::filesystem::u8path(p),
                                              std::filesystem::file_time_type::clock::now() - std::chrono::minutes(30));
         }},
        {"rewritten, same size, time set back to what it was", [](const std::string& p) {
             const auto was = std::filesystem::last_write_time(std::filesystem::u8path(p));
             std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the change time moves on
             std::ofstream(std::filesystem::u8path(p), std::ios::trunc) << "xyz";
             std::filesystem::last_write_time(std::filesystem::u8path(p), was);
         }},
        {"replaced by another file", [](const std::string& p) {
             const std::string other = p + ".new";
             std::ofstream(std::filesystem::u8path(other)) << "def";
             Age(other);
             std::filesystem::rename(std::filesystem::u8path(other), std::filesystem::u8path(p));
         }},
        {"written just now, then again unseen", [](const std::string& p) {
             std::ofstream(std::filesystem::u8path(p), std::ios::trunc) << "one";
         }},
    };
    for (const Case& c : cases) {
        const std::string p = Old(std::string("file ") + c.what, "abc");
        Run({p});
        c.change(p);
        const size_t kept = cache.Size();
        EXPECT_EQ(Compared({p}, c.what)[p], 1) << c.what;
        // A file written just now is not kept: a write in the same tick of
        // its clock would not show.
        if (std::string(c.what) == "written just now, then again unseen") {
            EXPECT_EQ(cache.Size(), kept) << c.what;
        } else {
            EXPECT_EQ(cache.Size(), kept + 1) << c.what;
        }
    }
}

// A file that cannot be read is never kept, and a file read before that can
// no longer be opened tells its error, not the digest it had.
TEST_F(CachedDigestTest, KeepsNoFailureAndUsesNoDigestOfAFileNoLongerReadable)
{
    const std::string folder = tree.MakeFolder("folder");
    const std::string missing = tree.Path("missing");
    const std::vector<Seen> failed = Run({folder, missing}, AlgorithmId::Md5);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_TRUE(failed[0].failed && failed[1].failed);
    EXPECT_EQ(cache.Size(), 0u);

#ifdef _WIN32
    GTEST_SKIP() << "Linux only: a file readable by its owner only";
#else
    // Its folders open to others, the file to its owner alone: nobody can
    // see it (stat) but not open it, and nothing about it changes.
    const std::string secret = Old("secret", "abc");
    ::chmod(tree.Root().c_str(), 0755);
    ::chmod(secret.c_str(), 0600);
    ASSERT_FALSE(Run({secret}, AlgorithmId::Md5, nullptr, 1)[0].failed);
    ASSERT_EQ(cache.Size(), 1u);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to look as another user";
    testing::WithoutPrivileges nobody;
    const std::vector<Seen> seen = Run({secret}, AlgorithmId::Md5, nullptr, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].failed);
    EXPECT_EQ(seen[0].digest, "");
#endif
}

// A stop during the run hands over nothing more, and the cache keeps only
// what was read whole.
TEST_F(CachedDigestTest, AFalseFromDeliverEndsTheRunAmongKnownOutcomes)
{
    std::vector<std::string> list;
    for (int i = 0; i < 6; ++i) list.push_back(Old(std::to_string(i) + ".k", std::string(size_t(i) + 1, 'k')));
    Run(list);
    const std::string fresh = Old("fresh", "fresh");
    list.insert(list.begin() + 3, fresh);
    opens.Take();
    for (size_t stopAt : {size_t{1}, size_t{3}, size_t{5}}) {
        std::vector<size_t> seen;
        ParallelDigestOptions options;
        options.cache = &cache;
        DigestJobsInOrder(
            JobsOf(list, AlgorithmId::Sha256),
            [&](size_t i, FileDigestOutcome&) {
                seen.push_back(i);
                return i != stopAt;
            },
            options);
        std::vector<size_t> want;
        for (size_t i = 0; i <= stopAt; ++i) want.push_back(i);
        EXPECT_EQ(seen, want) << "stopped at " << stopAt;
    }
}

}  // namespace
}  // namespace kelvash
