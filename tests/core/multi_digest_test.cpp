#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/lane_batch_digest.h"
#include "core/multi_digest.h"
#include "core/parallel_digest.h"
#include "core_test_files.h"
#include "digest/io/file_stream.h"
#include "digest/io/io_error.h"
#include "digest/io/read_control.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kelvash {
namespace {

using testing::TempTree;

std::vector<std::string> Files(const TempTree& t)
{
    std::mt19937 rng(5);
    std::vector<std::string> paths;
    // Empty, around a piece's end, and one large enough to be mapped.
    for (size_t size : {size_t{0}, size_t{1}, size_t{8191}, size_t{8192}, size_t{100000},
                        size_t{TFileStream::kMapFrom + 5}}) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        paths.push_back(t.Write("f" + std::to_string(size), bytes));
    }
    return paths;
}

std::vector<AlgorithmId> AllIds()
{
    std::vector<AlgorithmId> ids;
    for (const Algorithm& a : Algorithms()) ids.push_back(a.id);
    return ids;
}

// Each digest of one read is the digest of that algorithm alone, in any
// order and any choice of algorithms.
TEST(MultiDigest, EachDigestIsTheOneOfItsAlgorithmAlone)
{
    TempTree t;
    DigestEngines engines, alone;
    std::vector<AlgorithmId> all = AllIds();
    std::vector<AlgorithmId> reversed(all.rbegin(), all.rend());
    const std::vector<AlgorithmId> lists[] = {all, reversed, {AlgorithmId::Sha256}, {AlgorithmId::Tiger, AlgorithmId::Crc32}};
    for (const std::string& path : Files(t)) {
        for (const std::vector<AlgorithmId>& ids : lists) {
            const std::vector<DigestResult> got = MultiDigest(engines, path, ids);
            ASSERT_EQ(got.size(), ids.size());
            for (size_t i = 0; i < ids.size(); ++i) {
                EXPECT_EQ(got[i].algorithm, ids[i]);
                EXPECT_EQ(got[i].text, alone.FileDigest(path, ids[i]).text)
                    << path << " " << AlgorithmOf(ids[i]).cliName;
            }
        }
    }
}

TEST(MultiDigest, AFileThatCannotBeOpenedFailsForAll)
{
    TempTree t;
    DigestEngines engines;
    const std::vector<AlgorithmId> ids = AllIds();
    for (const std::string& path : {t.Path("gone"), t.MakeFolder("folder")}) {
        for (const DigestResult& r : MultiDigest(engines, path, ids)) {
            EXPECT_TRUE(r.openFailed) << path;
            EXPECT_NE(r.openError, 0) << path;
            EXPECT_TRUE(r.text.empty()) << path;
        }
    }
    EXPECT_THROW(MultiDigest(engines, t.Path("gone"), std::vector<AlgorithmId>{AlgorithmId::Md5, AlgorithmId::Md5}),
                 std::logic_error);
}

#ifndef _WIN32
// Cuts the file short once it is open, before its first byte is read.
class CuttingGate final : public TOpenedFileGate {
public:
    CuttingGate(std::string path, off_t to) : path_(std::move(path)), to_(to) {}
    bool Opened(platform::FileHandle, uint64_t, uint64_t) override { return ::truncate(path_.c_str(), to_) == 0; }

private:
    std::string path_;
    off_t to_;
};

// A mapped file cut short while every engine reads it, some of them on
// other threads: a failed read for all, and the next file is right.
TEST(MultiDigest, AFileCutShortUnderTheEnginesFailsForAll)
{
    TempTree t;
    const std::string path = t.Write("cut", std::string(3 * TFileStream::kMapFrom, 'c'));
    const std::string whole = t.Write("whole", std::string(TFileStream::kMapFrom + 77, 'w'));
    const std::vector<AlgorithmId> ids = AllIds();
    DigestEngines engines, alone;
    CuttingGate gate(path, (3 << 20) + 100);
    engines.SetOpenedFileGate(&gate);
    for (const DigestResult& r : MultiDigest(engines, path, ids)) {
        EXPECT_TRUE(r.readFailed);
        EXPECT_EQ(r.readError, kFileShrankError);
        EXPECT_TRUE(r.text.empty());
    }
    engines.SetOpenedFileGate(nullptr);
    const std::vector<DigestResult> got = MultiDigest(engines, whole, ids);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(got[i].text, alone.FileDigest(whole, ids[i]).text);
}
#endif

// Jobs with further algorithms in a parallel run, also among jobs read in
// lanes: each outcome carries the further digests in their order.
TEST(MultiDigest, JobsWithFurtherAlgorithmsInAParallelRun)
{
    TempTree t;
    const std::vector<std::string> paths = Files(t);
    DigestEngines alone;
    std::vector<FileJob> jobs;
    for (size_t i = 0; i < paths.size(); ++i) {
        jobs.push_back({paths[i], AlgorithmId::Md5});
        if (i % 2) jobs.back().more = {AlgorithmId::Sha512, AlgorithmId::Crc32};
    }
    for (bool lanes : {false, true}) {
        ParallelDigestOptions options;
        options.workers = 2;
        if (lanes) options.makeBatch = [] { return LaneBatchDigest(nullptr, true); };
        size_t seen = 0;
        DigestJobsInOrder(jobs, [&](size_t i, FileDigestOutcome& o) -> bool {
            ++seen;
            EXPECT_EQ(o.result.text, alone.FileDigest(paths[i], AlgorithmId::Md5).text);
            EXPECT_EQ(o.more.size(), jobs[i].more.size());
            if (o.more.size() != jobs[i].more.size()) return true;
            for (size_t a = 0; a < o.more.size(); ++a)
                EXPECT_EQ(o.more[a].text, alone.FileDigest(paths[i], jobs[i].more[a]).text) << paths[i];
            return true;
        }, options);
        EXPECT_EQ(seen, jobs.size());
    }
}

}  // namespace
}  // namespace kelvash
