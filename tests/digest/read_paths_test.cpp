// A file may be read several ways: on the hashing thread or with the helper
// thread, in a trial of both, held to one CPU or not, with its holes served
// as zeros or read. Every way must give the digest of the file's bytes.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "digest/file_digest.h"
#include "digest/io/read_way.h"
#include "digest/io/usable_cpus.h"
#include "digest_test_support.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;

// Holds the calling thread to the CPU it runs on for its lifetime.
#ifdef _WIN32
// (The process's mask is what UsableCpus reads on Windows.)
class OneCpu {
public:
    OneCpu()
    {
        DWORD_PTR system = 0;
        ::GetProcessAffinityMask(::GetCurrentProcess(), &saved_, &system);
        ::SetProcessAffinityMask(::GetCurrentProcess(), DWORD_PTR{1} << ::GetCurrentProcessorNumber());
    }
    ~OneCpu() { ::SetProcessAffinityMask(::GetCurrentProcess(), saved_); }

private:
    DWORD_PTR saved_ = 0;
};
#else
class OneCpu {
public:
    OneCpu()
    {
        ::sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCpu() { ::sched_setaffinity(0, sizeof saved_, &saved_); }

private:
    cpu_set_t saved_;
};
#endif

// Every algorithm digests the file at path as the bytes in memory.
void ExpectEveryAlgorithmGives(const std::string& path, const std::vector<uint8_t>& bytes)
{
    DigestEngines engines;
    for (const std::string& alg : AlgorithmNames()) {
        SCOPED_TRACE(alg);
        const DigestResult r = engines.FileDigest(path, AlgorithmByName(alg)->id);
        EXPECT_FALSE(r.readFailed || r.openFailed);
        EXPECT_EQ(r.text, DigestByName(alg, bytes));
    }
}

// The way every engine reads large files, set for a test and forgotten
// after it, so each test starts as a process does.
class ReadWays : public ::testing::Test {
protected:
    void TearDown() override { ForgetAll(); }
    static void SetAll(ReadWay way)
    {
        for (const HashClass& c : HashClasses()) TReadWayTrial::SetFound(static_cast<int>(PositionOf(c.id)), way);
    }
    static void ForgetAll()
    {
        for (const HashClass& c : HashClasses()) TReadWayTrial::Forget(static_cast<int>(PositionOf(c.id)));
    }
    TempDir dir_;
};

// Either way, held to one CPU or not, around the size the helper starts at.
TEST_F(ReadWays, EveryWayGivesTheFilesDigest)
{
    const std::vector<uint8_t> data = RandomBytes(TReadWayTrial::kHelperFrom + 3 * MiB + 4321, 51);
    for (const uint64_t size : {TReadWayTrial::kHelperFrom - 1, TReadWayTrial::kHelperFrom,
                                static_cast<uint64_t>(data.size())}) {
        const std::vector<uint8_t> bytes(data.begin(), data.begin() + static_cast<ptrdiff_t>(size));
        const std::string path = dir_.Write("f", AsText(bytes));
        for (const ReadWay way : {ReadWay::OwnThread, ReadWay::Helper}) {
            SetAll(way);
            for (const bool pinned : {false, true}) {
                SCOPED_TRACE(std::to_string(size) + " bytes, " + (way == ReadWay::Helper ? "helper" : "own thread") +
                             (pinned ? ", one CPU" : ""));
                if (pinned) {
                    const OneCpu one;
                    ExpectEveryAlgorithmGives(path, bytes);
                } else {
                    ExpectEveryAlgorithmGives(path, bytes);
                }
            }
        }
    }
}

// A file large enough for a trial: read in turns both ways, then the way
// found; a second file is read the way found.
TEST_F(ReadWays, ATrialGivesTheFilesDigest)
{
    const std::vector<uint8_t> bytes = RandomBytes(TReadWayTrial::kTrialFrom + MiB + 77, 52);
    const std::string path = dir_.Write("f", AsText(bytes));
    ForgetAll();
    DigestEngines engines;
    for (const char* alg : {"sha1", "sha512"}) {
        const HashClass* c = HashClassNamed(alg);
        for (int file = 0; file < 2; ++file) {
            SCOPED_TRACE(std::string(alg) + (file == 0 ? ", the trial" : ", after it"));
            const DigestResult r = engines.FileDigest(path, c->id);
            EXPECT_EQ(r.text, DigestOf(*c->make(), bytes));
        }
    }
}

// The turns of a trial: the warm-up on the hashing thread, then turns of
// each way by turns, then one way for the rest; one trial per engine at a
// time, and none held to one CPU.
TEST_F(ReadWays, TrialTakesTurnsThenKeepsOneWay)
{
    constexpr int kKey = 5;
    ForgetAll();
    if (UsableCpus() < 2) GTEST_SKIP() << "one CPU: no trial";
    TReadWayTrial trial, second;
    trial.Begin(kKey, TReadWayTrial::kTrialFrom);
    second.Begin(kKey, TReadWayTrial::kTrialFrom);
    const uint64_t step = 256 * 1024;
    std::vector<ReadWay> turns;
    for (uint64_t at = 0; at < TReadWayTrial::kTrialFrom; at += step) {
        const ReadWay way = trial.Next(at);
        EXPECT_EQ(second.Next(at), ReadWay::OwnThread) << "a second trial at once";
        if (at < TReadWayTrial::kWarmUp) {
            EXPECT_EQ(way, ReadWay::OwnThread) << at;
            continue;
        }
        const uint64_t turn = (at - TReadWayTrial::kWarmUp) / TReadWayTrial::kTurn;
        if (turn < 2 * TReadWayTrial::kTurnsEach) {
            EXPECT_EQ(way, turn % 2 ? ReadWay::Helper : ReadWay::OwnThread) << at;
        } else {
            turns.push_back(way);
        }
    }
    ASSERT_FALSE(turns.empty());
    for (const ReadWay way : turns) EXPECT_EQ(way, turns.front());
    EXPECT_EQ(TReadWayTrial::Found(kKey), turns.front());

    const OneCpu one;
    TReadWayTrial pinned;
    TReadWayTrial::Forget(kKey);
    pinned.Begin(kKey, TReadWayTrial::kTrialFrom);
    for (uint64_t at = 0; at < TReadWayTrial::kTrialFrom; at += step) EXPECT_EQ(pinned.Next(at), ReadWay::OwnThread);
}

// A sparse file: where its holes lie, every algorithm gives the digest of
// the zeros and data it reads as.
struct SparseCase {
    const char* what;
    uint64_t size;
    std::vector<std::pair<uint64_t, uint64_t>> data;  // offset, length
};

TEST(SparseFile, EveryAlgorithmGivesTheDigestOfItsZerosAndData)
{
    const SparseCase cases[] = {
        {"all hole", 3 * MiB + 5, {}},
        {"data in the middle", 5 * MiB, {{2 * MiB, 300000}}},
        {"data at both ends", 5 * MiB + 100, {{0, 70000}, {5 * MiB - 4096, 4196}}},
        {"holes off the block sizes", 6 * MiB + 12345, {{4096, 8192}, {MiB + 40960, 1000}, {3 * MiB - 4096, MiB + 8192}}},
        {"a hole past the helper's size", TReadWayTrial::kHelperFrom + 3 * MiB, {{TReadWayTrial::kHelperFrom, MiB}}},
    };
    TempDir dir;
    const std::vector<uint8_t> random = RandomBytes(2 * MiB, 53);
    for (const SparseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir.Path() / "sparse").string();
        // A new file of the size, then the data written into it: where
        // the file system keeps holes, the rest stays one.
        { std::ofstream(path, std::ios::binary | std::ios::trunc); }
        std::error_code ec;
        std::filesystem::resize_file(path, c.size, ec);
        ASSERT_FALSE(ec) << ec.message();
        std::vector<uint8_t> bytes(c.size, 0);
        {
            std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
            for (const auto& [offset, length] : c.data) {
                std::copy_n(random.begin(), length, bytes.begin() + static_cast<ptrdiff_t>(offset));
                out.seekp(static_cast<std::streamoff>(offset));
                out.write(reinterpret_cast<const char*>(random.data()), static_cast<std::streamsize>(length));
            }
            ASSERT_TRUE(out.flush());
        }
#ifdef _WIN32
        std::cerr << "Windows: holes are not looked for, only reading is tested\n";
#else
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        if (st.st_blocks * 512 >= st.st_size) std::cerr << "this file system left no holes: only reading is tested\n";
#endif
        ExpectEveryAlgorithmGives(path, bytes);
        const OneCpu one;
        ExpectEveryAlgorithmGives(path, bytes);
    }
}

}  // namespace
}  // namespace kelvash::testing
