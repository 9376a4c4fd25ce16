// BackgroundDigest: the outcomes of the fill made on other threads, taken in
// list order, the progress figures, the stop, and the CRC-32 error that ends
// a run.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/background_digest.h"
#include "core/file_list.h"
#include "core_test_files.h"

namespace kelvash {
namespace {

using testing::TempTree;

// Takes everything a run hands over, waiting for its news, until it ends;
// onTaken runs after each batch.
class Taker {
public:
    std::function<void()> Notify()
    {
        return [this] {
            std::lock_guard lock(mutex_);
            news_ = true;
            wake_.notify_all();
        };
    }
    std::vector<BackgroundDigest::Delivered> TakeAll(BackgroundDigest& run,
                                                     const std::function<void(size_t taken)>& onTaken = {})
    {
        std::vector<BackgroundDigest::Delivered> all;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait_until(lock, deadline, [this] { return news_; });
                if (!news_) {
                    ADD_FAILURE() << "the run never ended";
                    return all;
                }
                news_ = false;
            }
            const bool ended = run.Take(all);
            if (onTaken) onTaken(all.size());
            if (ended) return all;
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool news_ = false;
};

TEST(BackgroundDigest, OutcomesComeInOrderAsTheOneThreadFillGivesThem)
{
    const TempTree t;
    FileTable expected;
    uint64_t bytes = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string content(static_cast<size_t>(i * 13), static_cast<char>('a' + i % 26));
        expected.StorList.push_back(t.Write("f" + std::to_string(i), content));
        bytes += content.size();
        if (i % 50 == 7) expected.StorList.push_back(t.Path("missing" + std::to_string(i)));
    }
    DigestEngines engines;
    FillList(expected, engines, AlgorithmId::Sha256, {});

    Taker taker;
    BackgroundDigest run(JobsOf(expected.StorList, AlgorithmId::Sha256), taker.Notify());
    const std::vector<BackgroundDigest::Delivered> got = taker.TakeAll(run);
    ASSERT_EQ(got.size(), expected.StorList.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].index, i);
        EXPECT_EQ(got[i].outcome.result.text, expected.Row(static_cast<int>(i)).hash) << i;
        EXPECT_EQ(std::to_string(got[i].outcome.info.size), expected.Row(static_cast<int>(i)).size) << i;
    }
    const DigestProgress& p = run.Progress();
    EXPECT_EQ(p.filesTotal.load(), expected.StorList.size());
    EXPECT_EQ(p.filesDone.load(), expected.StorList.size());
    // Counted only by a run that takes a while; this one may be over sooner.
    EXPECT_TRUE(p.bytesTotal.load() == 0 || p.bytesTotal.load() == bytes) << p.bytesTotal.load();
    EXPECT_EQ(p.reading.bytesRead.load(), bytes);
}

// Jobs of every algorithm go in one run, each digested with its own.
TEST(BackgroundDigest, JobsOfSeveralAlgorithmsAreOneRun)
{
    const TempTree t;
    std::vector<FileJob> jobs;
    for (size_t i = 0; i < 60; ++i) {
        const std::string path = t.Write("f" + std::to_string(i), std::string(i * 7, static_cast<char>('a' + i % 26)));
        jobs.push_back({path, Algorithms()[i % Algorithms().size()].id});
    }
    Taker taker;
    BackgroundDigest run(jobs, taker.Notify());
    const std::vector<BackgroundDigest::Delivered> got = taker.TakeAll(run);
    ASSERT_EQ(got.size(), jobs.size());
    DigestEngines engines;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].index, i);
        EXPECT_EQ(got[i].outcome.result.algorithm, jobs[i].algorithm) << i;
        EXPECT_EQ(got[i].outcome.result.text, engines.FileDigest(jobs[i].path, jobs[i].algorithm).text) << i;
    }
}

// A run of the files' info only (the window with no algorithm selected)
// reads nothing: the outcomes have the files' sizes only.
TEST(BackgroundDigest, AFileInfoRunReadsNothing)
{
    const TempTree t;
    const std::vector<std::string> paths = {t.Write("a", "abc"), t.Write("b", "abc")};
    using Reads = BackgroundDigest::Reads;
    const std::pair<Reads, std::string_view> cases[] = {
        {Reads::Digests, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {Reads::FileInfoOnly, ""},
    };
    for (const auto& [reads, digest] : cases) {
        SCOPED_TRACE(static_cast<int>(reads));
        Taker taker;
        BackgroundDigest run(JobsOf(paths, AlgorithmId::Sha1), reads, taker.Notify());
        const std::vector<BackgroundDigest::Delivered> got = taker.TakeAll(run);
        ASSERT_EQ(got.size(), paths.size());
        for (const BackgroundDigest::Delivered& d : got) {
            EXPECT_EQ(d.outcome.result.text, digest);
            EXPECT_EQ(d.outcome.result.hasRow, !digest.empty());
            EXPECT_EQ(d.outcome.info.size, 3u);
        }
        EXPECT_EQ(run.Progress().reading.bytesRead.load(), digest.empty() ? 0u : 6u);
    }
}

// A stop while a large file is read: the run ends soon, that file and the
// ones after it are never handed over. A run that long is told its byte
// total first.
TEST(BackgroundDigest, AStopEndsTheRunWithoutTheFileBeingRead)
{
    const TempTree t;
    const std::string small = t.Write("small", "abc");
    const std::string large = t.Write("large", "");
    std::filesystem::resize_file(large, uint64_t{16} << 30);
    const std::string after = t.Write("after", "abc");

    Taker taker;
    BackgroundDigest run(JobsOf({small, large, after}, AlgorithmId::Sha512), taker.Notify());
    uint64_t total = 0;
    const auto got = taker.TakeAll(run, [&](size_t taken) {
        if (taken < 1 || run.StopAsked()) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((total = run.Progress().bytesTotal.load()) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.Stop();
    });
    EXPECT_EQ(total, (uint64_t{16} << 30) + 6);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].index, 0u);
    EXPECT_TRUE(run.StopAsked());
    EXPECT_LT(run.Progress().reading.bytesRead.load(), uint64_t{16} << 30);
    run.Wait();
}

// The CRC-32 error of a file ends the run there: its outcome carries the
// error, nothing after it is handed over.
TEST(BackgroundDigest, ACrc32ErrorEndsTheRunAtItsFile)
{
    const TempTree t;
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) paths.push_back(t.Write("f" + std::to_string(i), "abc"));
    paths[12] = t.Path("missing");
    Taker taker;
    BackgroundDigest run(JobsOf(paths, AlgorithmId::Crc32), taker.Notify());
    const auto got = taker.TakeAll(run);
    ASSERT_EQ(got.size(), 13u);
    EXPECT_TRUE(got.back().outcome.error);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(got[i].outcome.result.text, "352441C2");
}

}  // namespace
}  // namespace kelvash
