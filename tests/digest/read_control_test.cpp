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
#include <vector>
#include <cstdio>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "digest/file_digest.h"
#include "digest/io/io_error.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

// All of it a hole: large files that cost no disk space (the hash
// components still digest every zero; CRC-32 runs holes through its
// register without reading).
std::string Sparse(const TempDir& dir, const std::string& name, uint64_t size)
{
    const std::string p = dir.Write(name, "");
    std::filesystem::resize_file(p, size);
    return p;
}

// Bytes on the disk, so every block is really read.
std::string Filled(const TempDir& dir, const std::string& name, uint64_t size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
    return dir.Write(name, bytes);
}

// Space given to the file without writing it (no hole, so it is read like
// any other file; the kernel gives zeros); "" where the file system cannot.
std::string Allocated(const TempDir& dir, const std::string& name, uint64_t size)
{
#ifdef _WIN32
    (void)dir, (void)name, (void)size;
    return {};
#else
    const std::string p = dir.Write(name, "");
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const bool ok = ::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok ? p : std::string();
#endif
}

// Sizes that take each reading path: one read, the stream's own buffer
// refilled, the read-ahead worker (4 MiB on), CRC-32 in two halves (16 MiB on).
constexpr uint64_t kSizes[] = {0, 100, (3 << 20) + 5, (5 << 20) + 7, (20 << 20) + 11};

TEST(ReadControl, CountsEveryByteAndChangesNoDigest)
{
    const TempDir dir;
    for (uint64_t size : kSizes) {
        const std::string path = Filled(dir, "f" + std::to_string(size), size);
        for (const Algorithm& a : Algorithms()) {
            const AlgorithmId algorithm = a.id;
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::string(a.cliName));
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
        const std::string path = Filled(dir, "f" + std::to_string(size), size);
        for (const Algorithm& a : Algorithms()) {
            const AlgorithmId algorithm = a.id;
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::string(a.cliName));
            DigestEngines engines;
            TReadControl control;
            control.stop = true;
            engines.SetReadControl(&control);
            if (a.reader == FileReader::Crc32Halves) {
                try {
                    engines.FileDigest(path, algorithm);
                    ADD_FAILURE() << "no error";
                } catch (const EInOutError& e) {
                    EXPECT_EQ(e.SystemError(), platform::CancelledError());
                }
            } else {
                const DigestResult r = engines.FileDigest(path, algorithm);
                EXPECT_TRUE(r.text.empty());
                EXPECT_TRUE(r.readFailed);
                EXPECT_EQ(r.readError, platform::CancelledError());
                EXPECT_FALSE(r.openFailed);
            }
            EXPECT_EQ(control.bytesRead.load(), 0u);
        }
    }
}

// The gate a reader passes once it has opened a file: asked once, with the
// open file, its size and device, before any byte is read; let through, the digest
// is the same; held back, the file ends as a stopped one.
TEST(ReadControl, TheOpenedFileGateComesBeforeTheFirstRead)
{
    struct RecordingGate final : TOpenedFileGate {
        bool Opened(platform::FileHandle file, uint64_t size, uint64_t device) override
        {
            ++calls;
            deviceSeen = device;
            fileWasOpen = file != platform::kNoFile;
            sizeSeen = size;
            readBefore = control->bytesRead.load();
            return letThrough;
        }
        const TReadControl* control = nullptr;
        bool letThrough = true;
        int calls = 0;
        bool fileWasOpen = false;
        uint64_t sizeSeen = 0;
        uint64_t deviceSeen = 0;
        uint64_t readBefore = 1;
    };
    const TempDir dir;
    for (uint64_t size : kSizes) {
        const std::string path = Filled(dir, "f" + std::to_string(size), size);
        for (const Algorithm& a : Algorithms()) {
            const AlgorithmId algorithm = a.id;
            for (bool letThrough : {true, false}) {
                SCOPED_TRACE(std::to_string(size) + " bytes, " + std::string(a.cliName) +
                             (letThrough ? ", let through" : ", held back"));
                DigestEngines plain;
                DigestEngines gated;
                TReadControl control;
                RecordingGate gate;
                gate.control = &control;
                gate.letThrough = letThrough;
                gated.SetReadControl(&control);
                gated.SetOpenedFileGate(&gate);
                DigestResult got;
                int crcError = 0;
                try {
                    got = gated.FileDigest(path, algorithm);
                } catch (const EInOutError& e) {
                    crcError = e.SystemError();
                }
                EXPECT_EQ(gate.calls, 1);
                EXPECT_TRUE(gate.fileWasOpen);
                EXPECT_EQ(gate.sizeSeen, size);
                EXPECT_EQ(gate.deviceSeen, platform::StatPath(path).device);
                EXPECT_EQ(gate.readBefore, 0u);
                if (letThrough) {
                    EXPECT_EQ(got.text, plain.FileDigest(path, algorithm).text);
                    EXPECT_EQ(crcError, 0);
                } else {
                    EXPECT_TRUE(got.text.empty());
                    EXPECT_EQ(a.reader == FileReader::Crc32Halves ? crcError : got.readError, platform::CancelledError());
                    EXPECT_FALSE(got.openFailed);
                    EXPECT_EQ(control.bytesRead.load(), 0u);
                }
            }
        }
    }
    // A file that cannot be opened never reaches the gate.
    DigestEngines gated;
    RecordingGate gate;
    gated.SetOpenedFileGate(&gate);
    EXPECT_TRUE(gated.FileDigest((dir.Path() / "missing").string(), AlgorithmId::Sha256).openFailed);
    EXPECT_EQ(gate.calls, 0);
}

// Stopped from another thread while a large file is read: the digest ends
// long before the file would, on the stream (SHA-512 over a hole it must
// still digest) and on both CRC-32 halves (a file given space but not
// written: no hole, so CRC-32 reads it).
TEST(ReadControl, AStopFromAnotherThreadEndsALargeFileSoon)
{
    const TempDir dir;
    struct Case {
        AlgorithmId algorithm;
        std::string path;
        uint64_t size;
    };
    std::vector<Case> cases{{AlgorithmId::Sha512, Sparse(dir, "large", uint64_t{16} << 30), uint64_t{16} << 30}};
    const uint64_t allocated = uint64_t{2} << 30;
    const std::filesystem::space_info room = std::filesystem::space(dir.Path());
    if (room.available > 4 * allocated) {
        const std::string path = Allocated(dir, "allocated", allocated);
        if (!path.empty()) cases.push_back({AlgorithmId::Crc32, path, allocated});
    }
    if (cases.size() == 1) std::printf("CRC-32 case left out: no room for a 2 GiB file here\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AlgorithmOf(c.algorithm).cliName));
        DigestEngines engines;
        TReadControl control;
        engines.SetReadControl(&control);
        auto digest = std::async(std::launch::async, [&] {
            try {
                return engines.FileDigest(c.path, c.algorithm).readError;
            } catch (const EInOutError& e) {
                return e.SystemError();
            }
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (control.bytesRead.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        control.stop = true;
        ASSERT_EQ(digest.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_EQ(digest.get(), platform::CancelledError());
        EXPECT_GT(control.bytesRead.load(), 0u);
        EXPECT_LT(control.bytesRead.load(), c.size);
    }
}

}  // namespace
}  // namespace kelvash::testing
