// TDigestRunner: the window's digests made on other threads and applied on
// the thread of the event loop, in list order, ending with one Finished.
// Built with ThreadSanitizer too (the "threads" label).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/core_test_files.h"
#include "core/parallel_digest.h"
#include "digest/file_digest.h"
#include "gui/digest_runner.h"

namespace kelvash::gui {
namespace {

using testing::TempTree;
using Ending = TDigestRunner::Ending;
using Reads = BackgroundDigest::Reads;

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// A runner and what it did: every apply with the thread it ran on, the
// batches, and each Finished.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        QObject::connect(&runner_, &TDigestRunner::Started, [this] { ++started_; });
        QObject::connect(&runner_, &TDigestRunner::Finished, [this](Ending ending) { endings_.push_back(ending); });
    }

    // Applies that record each outcome; false from stopAt on.
    TDigestRunner::Apply Recording(std::optional<size_t> stopAt = std::nullopt)
    {
        return [this, stopAt](size_t index, FileDigestOutcome& outcome) {
            applied_.push_back(index);
            results_.push_back(outcome.result);
            sizes_.push_back(outcome.info.size);
            onWindowThread_ = onWindowThread_ && QThread::currentThread() == App().thread();
            if (whileApplying_) whileApplying_(index);
            return !(stopAt && index >= *stopAt);
        };
    }

    // Runs the event loop until the run has finished (a minute at most, so
    // a fault fails instead of hanging).
    void WaitForFinish()
    {
        QElapsedTimer clock;
        clock.start();
        while (runner_.Running() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        ASSERT_FALSE(runner_.Running()) << "the run did not end";
        QCoreApplication::processEvents();
    }

    TDigestRunner runner_;
    int started_ = 0;
    std::vector<Ending> endings_;
    std::vector<size_t> applied_;
    std::vector<DigestResult> results_;
    std::vector<uint64_t> sizes_;
    bool onWindowThread_ = true;
    std::function<void(size_t)> whileApplying_;
};

// Jobs of every algorithm in one run: each outcome applied once, in order,
// on the event loop's thread, with the digest the one-file engines give.
TEST_F(RunnerTest, JobsOfEveryAlgorithmAreAppliedInOrderOnTheWindowThread)
{
    const TempTree t;
    std::vector<FileJob> jobs;
    for (size_t i = 0; i < 3 * Algorithms().size(); ++i) {
        const std::string path = t.Write("f" + std::to_string(i), std::string(i * 97, static_cast<char>('a' + i % 26)));
        jobs.push_back({path, Algorithms()[i % Algorithms().size()].id});
    }
    // A file that is gone: its row tells so, the run goes on (with CRC-32
    // it would end the fill).
    jobs[5] = {t.Path("missing"), AlgorithmId::Sha256};
    int batches = 0;
    ASSERT_TRUE(runner_.Start(jobs, Reads::Digests, Recording(), [&] { ++batches; }));
    EXPECT_TRUE(runner_.Running());
    WaitForFinish();

    EXPECT_EQ(started_, 1);
    EXPECT_EQ(endings_, std::vector<Ending>{Ending::Done});
    EXPECT_TRUE(onWindowThread_);
    EXPECT_GE(batches, 1);
    ASSERT_EQ(applied_.size(), jobs.size());
    DigestEngines engines;
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(applied_[i], i);
        EXPECT_EQ(results_[i].algorithm, jobs[i].algorithm);
        EXPECT_EQ(results_[i].openFailed, i == 5);
        EXPECT_EQ(results_[i].text, engines.FileDigest(jobs[i].path, jobs[i].algorithm).text);
    }
}

// Without an algorithm the rows get the files' sizes and no file is read.
TEST_F(RunnerTest, AFileInfoRunGivesSizesOnly)
{
    const TempTree t;
    const std::vector<std::string> paths = {t.Write("a", "abc"), t.Write("b", "abcdef")};
    ASSERT_TRUE(runner_.Start(JobsOf(paths, AlgorithmId::Sha256), Reads::FileInfoOnly, Recording()));
    WaitForFinish();
    EXPECT_EQ(endings_, std::vector<Ending>{Ending::Done});
    EXPECT_EQ(sizes_, (std::vector<uint64_t>{3, 6}));
    for (const DigestResult& r : results_) EXPECT_EQ(r.text, "");
}

// An apply that returns false ends the run there: nothing after it is
// applied, and the ending says so.
TEST_F(RunnerTest, AnApplyThatSaysNoEndsTheRun)
{
    const TempTree t;
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i) paths.push_back(t.Write("f" + std::to_string(i), "abc"));
    ASSERT_TRUE(runner_.Start(JobsOf(paths, AlgorithmId::Md5), Reads::Digests, Recording(7)));
    WaitForFinish();
    EXPECT_EQ(endings_, std::vector<Ending>{Ending::Ended});
    ASSERT_EQ(applied_.size(), 8u);
    EXPECT_EQ(applied_.back(), 7u);
}

// One run at a time: a second start is refused while one goes on and
// changes nothing of it; once it has finished a new one starts.
TEST_F(RunnerTest, ASecondRunWaitsForTheFirstToFinish)
{
    const TempTree t;
    const std::vector<std::string> paths = {t.Write("a", "abc"), t.Write("b", "abc")};
    ASSERT_TRUE(runner_.Start(JobsOf(paths, AlgorithmId::Sha1), Reads::Digests, Recording()));
    int refusedApplies = 0;
    EXPECT_FALSE(runner_.Start(JobsOf(paths, AlgorithmId::Sha1), Reads::Digests, [&](size_t, FileDigestOutcome&) {
        ++refusedApplies;
        return true;
    }));
    WaitForFinish();
    EXPECT_EQ(refusedApplies, 0);
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(applied_.size(), paths.size());

    ASSERT_TRUE(runner_.Start(JobsOf(paths, AlgorithmId::Sha1), Reads::Digests, Recording()));
    WaitForFinish();
    EXPECT_EQ(started_, 2);
    EXPECT_EQ(endings_, (std::vector<Ending>{Ending::Done, Ending::Done}));
    EXPECT_EQ(applied_.size(), 2 * paths.size());
}

// A stop while a large file is read, asked from the event loop's thread
// (Stop, as Esc does) or while an apply runs, or waited for (StopAndWait,
// as the quit command does): the run ends soon, that file is never
// applied, and Finished comes once.
TEST_F(RunnerTest, AStopEndsTheRunWithoutTheLargeFile)
{
    const TempTree t;
    const std::string small = t.Write("small", "abc");
    const std::string large = t.Write("large", "");
    std::filesystem::resize_file(large, uint64_t{16} << 30);
    enum class Way { Stop, StopWhileApplying, StopAndWait };
    for (Way way : {Way::Stop, Way::StopWhileApplying, Way::StopAndWait}) {
        SCOPED_TRACE(static_cast<int>(way));
        endings_.clear();
        applied_.clear();
        whileApplying_ = nullptr;
        if (way == Way::StopWhileApplying) whileApplying_ = [this](size_t) { runner_.Stop(); };
        ASSERT_TRUE(runner_.Start(JobsOf({small, large, small}, AlgorithmId::Sha512), Reads::Digests, Recording()));
        if (way != Way::StopWhileApplying) {
            // Once the first file is applied the large one is being read.
            QElapsedTimer clock;
            clock.start();
            while (applied_.empty() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_EQ(applied_.size(), 1u);
            if (way == Way::Stop) {
                runner_.Stop();
            } else {
                runner_.StopAndWait();
                EXPECT_FALSE(runner_.Reading());
            }
        }
        WaitForFinish();
        EXPECT_EQ(endings_, std::vector<Ending>{Ending::Stopped});
        EXPECT_EQ(applied_, std::vector<size_t>{0});
    }
}

// A runner that goes while its run reads stops it and waits for its
// threads, without a Finished to listeners that may be half gone.
TEST_F(RunnerTest, ARunnerDestroyedDuringARunEndsItQuietly)
{
    const TempTree t;
    const std::string large = t.Write("large", "");
    std::filesystem::resize_file(large, uint64_t{16} << 30);
    int finished = 0;
    {
        TDigestRunner runner;
        QObject::connect(&runner, &TDigestRunner::Finished, [&] { ++finished; });
        ASSERT_TRUE(runner.Start(JobsOf({large}, AlgorithmId::Sha256), Reads::Digests,
                                 [](size_t, FileDigestOutcome&) { return true; }));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace kelvash::gui
