// The read control the engines are given: its stop ends a file being read
// as a failed read (ECANCELED), on every algorithm and every reading path,
// and its count is the bytes read.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "digest/file_digest.h"
#include "digest/io/io_error.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

// All of it a hole: large files that cost no disk space.
std::string Sparse(const TempDir& dir, const std::string& name, uint64_t size)
{
    const std::string p = dir.Write(name, "");
    std::filesystem::resize_file(p, size);
    return p;
}

// Sizes that take each reading path: one read, the stream's own buffer
// refilled, the read-ahead worker (4 MiB on), CRC-32 in two halves (16 MiB on).
constexpr uint64_t kSizes[] = {0, 100, (3 << 20) + 5, (5 << 20) + 7, (20 << 20) + 11};

TEST(ReadControl, CountsEveryByteAndChangesNoDigest)
{
    const TempDir dir;
    for (uint64_t size : kSizes) {
        const std::string path = Sparse(dir, "f" + std::to_string(size), size);
        for (int algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
            SCOPED_TRACE(std::to_string(size) + " bytes, algorithm " + std::to_string(algorithm));
            DigestEngines plain;
            DigestEngines counted;
            TReadControl control;
            counted.SetReadControl(&control);
            const DigestResult want = plain.FileDigest(path, algorithm);
            const DigestResult got = counted.FileDigest(path, algorithm);
            EXPECT_EQ(got.text, want.text);
            EXPECT_FALSE(got.readFailed);
            EXPECT_EQ(control.bytesRead.load(), size);
        }
    }
}

// A stop asked before the file is read: nothing is read and no digest is
// given; the components report a failed read, CRC-32 raises its error.
TEST(ReadControl, AStopEndsTheFileAsAFailedRead)
{
    const TempDir dir;
    for (uint64_t size : kSizes) {
        const std::string path = Sparse(dir, "f" + std::to_string(size), size);
        for (int algorithm = 0; algorithm < kAlgorithmCount; ++algorithm) {
            SCOPED_TRACE(std::to_string(size) + " bytes, algorithm " + std::to_string(algorithm));
            DigestEngines engines;
            TReadControl control;
            control.stop = true;
            engines.SetReadControl(&control);
            if (algorithm == 0) {
                try {
                    engines.FileDigest(path, algorithm);
                    ADD_FAILURE() << "no error";
                } catch (const EInOutError& e) {
                    EXPECT_EQ(e.SystemError(), ECANCELED);
                }
            } else {
                const DigestResult r = engines.FileDigest(path, algorithm);
                EXPECT_TRUE(r.text.empty());
                EXPECT_TRUE(r.readFailed);
                EXPECT_EQ(r.readError, ECANCELED);
                EXPECT_FALSE(r.openFailed);
            }
            EXPECT_EQ(control.bytesRead.load(), 0u);
        }
    }
}

// Stopped from another thread while a large file is read: the digest ends
// long before the file would, on the read-ahead path and on both CRC-32
// halves.
TEST(ReadControl, AStopFromAnotherThreadEndsALargeFileSoon)
{
    const TempDir dir;
    const uint64_t size = uint64_t{16} << 30;  // minutes to read at any speed this machine has
    const std::string path = Sparse(dir, "large", size);
    for (int algorithm : {0, 7}) {
        SCOPED_TRACE(algorithm);
        DigestEngines engines;
        TReadControl control;
        engines.SetReadControl(&control);
        auto digest = std::async(std::launch::async, [&] {
            try {
                return engines.FileDigest(path, algorithm).readError;
            } catch (const EInOutError& e) {
                return e.SystemError();
            }
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (control.bytesRead.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        control.stop = true;
        ASSERT_EQ(digest.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_EQ(digest.get(), ECANCELED);
        EXPECT_GT(control.bytesRead.load(), 0u);
        EXPECT_LT(control.bytesRead.load(), size);
    }
}

}  // namespace
}  // namespace kelvash::testing
