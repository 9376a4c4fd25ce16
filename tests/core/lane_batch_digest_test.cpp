#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>

#include "fake_sysfs.h"
#endif

#include "core/batch_digest.h"
#include "core/lane_batch_digest.h"
#include "core/parallel_digest.h"
#include "core_test_files.h"
#include "digest/file_digest.h"
#include "platform/system_error.h"

namespace kelvash {
namespace {

using testing::TempTree;

// Slots that keep every result and how the batch went about its jobs.
class RecordingSlots final : public JobSlots {
public:
    explicit RecordingSlots(size_t jobs) : results(jobs), raised(jobs), times(jobs, 0) {}

    TOpenedFileGate* Gate(size_t k) override
    {
        asked.push_back(k);
        if (holding && !done(*holding) && k > *holding) openedWhileHeld = true;
        return nullptr;
    }
    bool HoldsDisk(size_t k) const override { return holding && k == *holding; }
    void Done(size_t k, DigestResult result) override
    {
        results[k] = std::move(result);
        ++times[k];
        if (onDone) onDone(k);
    }
    void Failed(size_t k, std::exception_ptr) override
    {
        raised[k] = true;
        ++times[k];
    }
    bool Stopped() const override { return stopped; }
    bool done(size_t k) const { return times[k] > 0; }

    std::vector<DigestResult> results;
    std::vector<bool> raised;  // the CRC-32 reader's errors
    std::vector<int> times;  // outcomes per job
    std::vector<size_t> asked;
    std::optional<size_t> holding;  // this job's file holds the disk
    bool openedWhileHeld = false;
    bool stopped = false;
    std::function<void(size_t)> onDone;
};

std::string RandomBytes(std::mt19937& rng, size_t n)
{
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// The lengths around a block's end and its padding, a lane block's end,
// and files many lane blocks long beside tiny ones.
const size_t kSizes[] = {0,      1,      55,     56,     63,          64,          65,      111, 112, 119, 120,
                         127,    128,    129,    1000,   (256 << 10) - 1, 256 << 10, (256 << 10) + 1,
                         3 << 20, (1 << 20) + 3, 17, 5, 70000, 0, 2};

std::vector<std::string> FilesOfAllSizes(const TempTree& t)
{
    std::mt19937 rng(11);
    std::vector<std::string> paths;
    for (size_t i = 0; i < std::size(kSizes); ++i)
        paths.push_back(t.Write("f" + std::to_string(i), RandomBytes(rng, kSizes[i])));
    return paths;
}

struct Expected {
    std::string text;
    bool openFailed, readFailed;
    int openError, readError;
    bool raised = false;
    bool operator==(const Expected&) const = default;
};

Expected Of(const DigestResult& r) { return {r.text, r.openFailed, r.readFailed, r.openError, r.readError}; }

std::vector<Expected> OneByOne(const std::vector<FileJob>& jobs)
{
    DigestEngines engines;
    std::vector<Expected> out;
    for (const FileJob& job : jobs) {
        try {
            out.push_back(Of(engines.FileDigest(job.path, job.algorithm)));
        } catch (const std::exception&) {
            out.push_back({});
            out.back().raised = true;
        }
    }
    return out;
}

std::vector<Expected> Got(const RecordingSlots& slots)
{
    std::vector<Expected> out;
    for (size_t k = 0; k < slots.results.size(); ++k) {
        out.push_back(Of(slots.results[k]));
        out.back().raised = slots.raised[k];
    }
    return out;
}

// Files of very different sizes, every lane algorithm and the two without
// lanes mixed in one batch, files that cannot be opened or read among
// them: each job ends once, with what the engines give the file alone.
TEST(LaneBatch, GivesWhatEachFileAloneGives)
{
    TempTree t;
    std::vector<std::string> paths = FilesOfAllSizes(t);
    paths.insert(paths.begin() + 3, t.Path("gone"));  // vanished since listed
    t.MakeFolder("folder");
    paths.insert(paths.begin() + 9, t.Path("folder"));
#ifndef _WIN32
    // Opens as a regular file and fails its first read (EIO at address 0).
    paths.insert(paths.begin() + 14, "/proc/self/mem");
    t.Fifo("fifo");
    paths.push_back(t.Path("fifo"));
#endif
    const AlgorithmId kinds[] = {AlgorithmId::Md5,    AlgorithmId::Sha1,   AlgorithmId::Sha256,
                                 AlgorithmId::Sha512, AlgorithmId::Sha384, AlgorithmId::Ripemd160,
                                 AlgorithmId::Ripemd128};
    struct Mix {
        const char* what;
        std::function<AlgorithmId(size_t)> of;
    } mixes[] = {
        {"one algorithm", [&](size_t) { return AlgorithmId::Md5; }},
        {"64-bit lanes", [&](size_t) { return AlgorithmId::Sha512; }},
        {"runs of each algorithm", [&](size_t i) { return kinds[(i / 6) % std::size(kinds)]; }},
        {"alternating, with CRC-32 and Tiger",
         [&](size_t i) { return i % 5 == 4 ? (i % 2 ? AlgorithmId::Tiger : AlgorithmId::Crc32) : kinds[i % 7]; }},
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.what);
        std::vector<FileJob> jobs;
        for (size_t i = 0; i < paths.size(); ++i) jobs.push_back({paths[i], mix.of(i)});
        const std::vector<Expected> expected = OneByOne(jobs);
        const std::unique_ptr<BatchDigest> batch = LaneBatchDigest(nullptr, true);
        // Twice through the same batch: nothing of one run stays in the next.
        for (int round = 0; round < 2; ++round) {
            RecordingSlots slots(jobs.size());
            batch->Digest(jobs, slots);
            EXPECT_EQ(slots.times, std::vector<int>(jobs.size(), 1));
            EXPECT_EQ(Got(slots), expected);
        }
        size_t failed = 0;
        for (const Expected& e : expected) failed += e.openFailed || e.readFailed || e.raised;
#ifndef _WIN32
        EXPECT_EQ(failed, 4u) << "the files meant to fail did";
#else
        EXPECT_EQ(failed, 2u) << "the files meant to fail did";
#endif
    }
}

// A stop asked while files are in their lanes ends each of them as a
// cancelled read; the files done before keep their digests.
TEST(LaneBatch, AStopEndsTheFilesInTheLanes)
{
    TempTree t;
    std::vector<std::string> paths;
    std::mt19937 rng(3);
    paths.push_back(t.Write("small", "abc"));
    for (int i = 0; i < 5; ++i) paths.push_back(t.Write("big" + std::to_string(i), RandomBytes(rng, 2 << 20)));
    std::vector<FileJob> jobs;
    for (const std::string& p : paths) jobs.push_back({p, AlgorithmId::Sha256});
    const std::vector<Expected> expected = OneByOne(jobs);

    TReadControl control;
    const std::unique_ptr<BatchDigest> batch = LaneBatchDigest(&control, true);
    RecordingSlots slots(jobs.size());
    slots.onDone = [&](size_t) { control.stop = true; };
    batch->Digest(jobs, slots);
    EXPECT_EQ(slots.times, std::vector<int>(jobs.size(), 1));
    EXPECT_EQ(Got(slots)[0], expected[0]);
    for (size_t k = 1; k < jobs.size(); ++k) {
        EXPECT_TRUE(slots.results[k].readFailed) << k;
        EXPECT_EQ(slots.results[k].readError, platform::CancelledError()) << k;
        EXPECT_TRUE(slots.results[k].text.empty()) << k;
    }
}

// A run that stops leaves the jobs not finished undone, and the batch
// digests its next jobs rightly.
TEST(LaneBatch, AStoppedRunLeavesTheRestAndTheNextRunIsWhole)
{
    TempTree t;
    const std::vector<std::string> paths = FilesOfAllSizes(t);
    std::vector<FileJob> jobs;
    for (const std::string& p : paths) jobs.push_back({p, AlgorithmId::Md5});
    const std::unique_ptr<BatchDigest> batch = LaneBatchDigest(nullptr, true);
    RecordingSlots stopped(jobs.size());
    stopped.onDone = [&](size_t) { stopped.stopped = true; };
    batch->Digest(jobs, stopped);
    int outcomes = 0;
    for (int n : stopped.times) {
        EXPECT_LE(n, 1);
        outcomes += n;
    }
    EXPECT_LT(outcomes, static_cast<int>(jobs.size()));

    RecordingSlots whole(jobs.size());
    batch->Digest(jobs, whole);
    EXPECT_EQ(Got(whole), OneByOne(jobs));
}

// While a file holds the turn at a rotating disk, no other file is opened:
// its gate could wait for that turn, which this thread holds.
TEST(LaneBatch, NoFileIsOpenedWhileOneHoldsTheDisk)
{
    TempTree t;
    const std::vector<std::string> paths = FilesOfAllSizes(t);
    std::vector<FileJob> jobs;
    for (const std::string& p : paths) jobs.push_back({p, AlgorithmId::Sha1});
    const size_t large = 18;  // 3 MiB, with small files after it
    ASSERT_EQ(kSizes[large], size_t{3} << 20);
    const std::unique_ptr<BatchDigest> batch = LaneBatchDigest(nullptr, true);
    RecordingSlots slots(jobs.size());
    slots.holding = large;
    batch->Digest(jobs, slots);
    EXPECT_FALSE(slots.openedWhileHeld);
    EXPECT_EQ(Got(slots), OneByOne(jobs));
    // Files were read side by side before it: the rule held it back only.
    EXPECT_EQ(slots.asked.size(), jobs.size());
}

#ifndef _WIN32
// Files off a rotating disk, read by threads in lanes or by the calling
// thread alone: every file gets its digest, and no gate waits for ever.
TEST(LaneBatch, FilesOffARotatingDiskAllEnd)
{
    TempTree t;
    const std::vector<std::string> paths = FilesOfAllSizes(t);
    struct stat st {};
    ASSERT_EQ(::stat(paths[0].c_str(), &st), 0);
    testing::FakeSysfs sysfs;
    sysfs.Device(st.st_dev, "1\n");
    std::vector<FileJob> jobs;
    for (const std::string& p : paths) jobs.push_back({p, AlgorithmId::Ripemd160});
    const std::vector<Expected> expected = OneByOne(jobs);
    for (unsigned workers : {1u, 2u, 3u}) {
        ParallelDigestOptions options;
        options.workers = workers;
        options.sysfsRoot = sysfs.Root();
        options.whollyCached = [](const std::string&, uint64_t) { return false; };
        options.makeBatch = [] { return LaneBatchDigest(nullptr, true); };
        std::vector<Expected> got;
        DigestJobsInOrder(jobs, [&](size_t, FileDigestOutcome& o) {
            got.push_back(Of(o.result));
            return true;
        }, options);
        EXPECT_EQ(got, expected) << workers << " threads";
    }
}
#endif

}  // namespace
}  // namespace kelvash
