/*
 * Checks the CRC-32 code from its lookup table up to whole files and the errors raised on them.
 * BytewiseCrc is the reference that the table-driven update, each processor variant, FileCrc32 and
 * Crc32Combine are compared against. The register starts at 0xFFFFFFFF and the finished CRC is its
 * complement, so a file's FileCrc32 equals ~BytewiseCrc(0xFFFFFFFF, bytes). ErrorOf turns whatever
 * FileCrc32 throws into a value, so the error tests can inspect its code, system error and
 * message. The tests that force the portable path switch it back before any check runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "digest/crc32.h"
#include "digest/io/crc32_file.h"
#include "digest/file_digest.h"
#include "digest/io/io_error.h"
#include "digest_test_support.h"
#include "support/temp_dir.h"
#ifdef _WIN32
#include "support/windows_fixtures.h"
#else
#include "support/without_privileges.h"
#endif

namespace kelvash::testing {
namespace {

// The register update one byte at a time, straight from the definition.
uint32_t BytewiseCrc(uint32_t crc, const uint8_t* p, size_t n)
{
    while (n--) crc = (crc >> 8) ^ Crc32Table[(crc ^ *p++) & 0xFF];
    // Returns the raw register, not complemented; callers apply ~ themselves when they want a
    // finished CRC.
    return crc;
}

// When FileCrc32 throws nothing, EInOutError(0) comes back, so a success shows up as code 0 and
// fails every test that expects a nonzero code.
EInOutError ErrorOf(const std::string& path)
{
    try {
        FileCrc32(path);
    } catch (const EInOutError& e) {
        return e;
    }
    return EInOutError(0);
}

int ErrorCodeOf(const std::string& path) { return ErrorOf(path).ErrorCode(); }

TEST(Crc32Table, MatchesTheReflectedPolynomial)
{
    // Builds each entry by shifting the byte index eight times and XOR-ing the polynomial whenever
    // the low bit falls out set. For example, n=128 shifts down to 1 after seven steps, and the
    // eighth step gives 0xEDB88320, the value asserted for entry 128.
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        ASSERT_EQ(Crc32Table[n], c) << "entry " << n;
    }
    EXPECT_EQ(Crc32Table[0], 0x00000000u);
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[128], 0xEDB88320u);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

struct CheckValue {
    std::string content;
    std::string text;
};

TEST(FileCrc32, CheckValues)
{
    // "123456789" gives CBF43926, the usual CRC-32 check value, and the empty input gives
    // 00000000.
    const CheckValue cases[] = {
        {"", "00000000"},
        {"123456789", "CBF43926"},
        {"abc", "352441C2"},
        {"ae", "00E7DDCE"},  // leading zeros stay
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.Write("f", c.content);
        EXPECT_EQ(Crc32Text(FileCrc32(path)), c.text) << '"' << c.content << '"';
        // The same values come from the register routine when it starts at 0xFFFFFFFF and is
        // complemented after. Its count is a uint16_t, which these short contents fit.
        EXPECT_EQ(Crc32Text(~UpdateCrc32(0xFFFFFFFF, c.content.data(), static_cast<uint16_t>(c.content.size()))),
                  c.text);
    }
}

TEST(UpdateCrc32, ZeroCountLeavesTheRegister)
{
    const uint8_t byte = 0x5A;
    // A zero count must return the register unchanged, whatever value it starts from.
    for (uint32_t reg : {0x00000000u, 0xFFFFFFFFu, 0x12345678u}) EXPECT_EQ(UpdateCrc32(reg, &byte, 0), reg);
}

TEST(UpdateCrc32, SplitUpdatesEqualOneUpdate)
{
    const auto data = RandomBytes(65535, 1);
    // 65535 is the largest count a uint16_t can carry, so the whole buffer goes through in a
    // single call.
    const uint32_t whole = UpdateCrc32(0xFFFFFFFF, data.data(), 65535);
    EXPECT_EQ(whole, BytewiseCrc(0xFFFFFFFF, data.data(), data.size()));
    // The first call's register feeds the second call with no complement in between. The cuts sit
    // around 16, 255, 4096 and 32768, and at 65534, which leaves a single byte for the second
    // call.
    for (size_t cut : {1u, 15u, 16u, 17u, 255u, 4096u, 32768u, 65534u}) {
        const uint32_t first = UpdateCrc32(0xFFFFFFFF, data.data(), static_cast<uint16_t>(cut));
        EXPECT_EQ(UpdateCrc32(first, data.data() + cut, static_cast<uint16_t>(data.size() - cut)), whole)
            << "cut at " << cut;
    }
}

TEST(UpdateCrc32, PortableSwitchGivesTheSameRegister)
{
    const auto data = RandomBytes(10000, 2);
    const uint32_t best = UpdateCrc32(0xFFFFFFFF, data.data(), 10000);
    cpu::ForcePortable(true);
    const uint32_t portable = UpdateCrc32(0xFFFFFFFF, data.data(), 10000);
    // Read while the portable path is still forced, so it names the path that actually ran.
    const std::string_view name = Crc32ImplementationName();
    cpu::ForcePortable(false);
    EXPECT_EQ(name, "portable");
    EXPECT_EQ(best, portable);
}

class Crc32Variant : public ::testing::TestWithParam<size_t> {};

// Every length up to 1024 at every alignment, and lengths past the point
// where the wide kernels switch over, against the byte-at-a-time loop.
TEST_P(Crc32Variant, EqualsTheTableLoop)
{
    const auto& variant = Crc32Variants()[GetParam()];
    // Variants whose processor features are missing are skipped, not failed.
    if (!variant.runs(cpu::Detected())) GTEST_SKIP() << variant.name << " cannot run on this processor";

    // Long enough for offset 15 plus 1024 bytes, and for offset 3 plus 1<<20 bytes.
    const auto data = RandomBytes((1 << 20) + 64, 3);
    std::mt19937 rng(4);
    for (size_t length = 0; length <= 1024; ++length) {
        for (size_t offset = 0; offset < 16; ++offset) {
            // A random starting register checks each variant from arbitrary states, not only from
            // 0xFFFFFFFF.
            const uint32_t reg = rng();
            const uint8_t* p = data.data() + offset;
            ASSERT_EQ(variant.fn(reg, p, length), BytewiseCrc(reg, p, length))
                << variant.name << " length " << length << " offset " << offset;
        }
    }
    for (size_t length : {4095u, 32768u, 65537u, 1u << 20}) {
        const uint32_t reg = rng();
        const uint8_t* p = data.data() + 3;
        EXPECT_EQ(variant.fn(reg, p, length), BytewiseCrc(reg, p, length)) << variant.name << " length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Crc32Variant, ::testing::Range<size_t>(0, Crc32Variants().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so every other character of a variant's name becomes
                             // '_'.
                             std::string name(Crc32Variants()[info.param].name);
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(FileCrc32, FilesAroundTheBlockSizes)
{
    TempDir dir;
    // Each size writes a prefix of the same random data to the same file "f", overwriting the
    // previous one.
    const auto data = RandomBytes(2 * kCrcBufferSize + 5, 5);
    for (size_t size : {size_t{32767}, size_t{32768}, size_t{32769}, kCrcBufferSize - 1, kCrcBufferSize,
                        kCrcBufferSize + 1, 2 * kCrcBufferSize + 5}) {
        const std::string path = dir.Write("f", AsText(data, size));
        // FileCrc32 returns the finished CRC, hence the complement on the reference.
        EXPECT_EQ(FileCrc32(path), ~BytewiseCrc(0xFFFFFFFF, data.data(), size)) << size << " bytes";
    }
}

// Files of kCrcSplitFrom and more are read in two halves on two threads;
// around the threshold and with the halves' edge off the block size.
TEST(FileCrc32, FilesAroundTheSplitIntoHalves)
{
    TempDir dir;
    // Sizes at kCrcSplitFrom and one byte either side, and one well past it, where the halves'
    // edge does not fall on a buffer boundary.
    const auto data = RandomBytes(kCrcSplitFrom + 2 * kCrcBufferSize + 12345, 6);
    for (uint64_t size : {kCrcSplitFrom - 1, kCrcSplitFrom, kCrcSplitFrom + 1,
                          kCrcSplitFrom + 2 * kCrcBufferSize + 12345}) {
        const std::string path = dir.Write("f", AsText(data, static_cast<size_t>(size)));
        EXPECT_EQ(FileCrc32(path), ~BytewiseCrc(0xFFFFFFFF, data.data(), static_cast<size_t>(size)))
            << size << " bytes";
    }
}

// The second half is read on the side only as far as the page cache holds
// it; the rest is read on in order. Parts of the file are dropped from the
// cache first (where the file system lets them go; on tmpfs it keeps all).
TEST(FileCrc32, HalvesPartlyOutOfThePageCache)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows reads a file in order on one thread: there are no halves";
#else
    TempDir dir;
    // Above kCrcSplitFrom, so this file is read in halves.
    const size_t size = kCrcSplitFrom + 2 * kCrcBufferSize + 12345;
    const auto data = RandomBytes(size, 8);
    const uint32_t expected = ~BytewiseCrc(0xFFFFFFFF, data.data(), size);
    const std::string path = dir.Write("f", AsText(data, size));
    struct Drop {
        const char* what;
        off_t from;
        off_t length;  // 0: to the end
    };
    // Used only to place the drops; the third drop starts 1 MiB past the middle and runs for 3
    // MiB.
    const off_t half = static_cast<off_t>(size / 2);
    const Drop drops[] = {{"the whole file", 0, 0},
                          {"the second half", half, 0},
                          {"3 MiB inside the second half", half + (1 << 20), 3 << 20}};
    for (const Drop& d : drops) {
        // Each round flushes pending writes with fdatasync first, since dirty pages are not
        // dropped, then asks for the range to leave the cache; a length of 0 reaches to the end of
        // the file. The CRC must match whichever pages remain cached.
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ::fdatasync(fd);
        ::posix_fadvise(fd, d.from, d.length, POSIX_FADV_DONTNEED);
        ::close(fd);
        EXPECT_EQ(FileCrc32(path), expected) << "after dropping " << d.what;
    }
#endif
}

// The CRC of two joined pieces from the CRCs of the pieces, wherever the cut.
TEST(Crc32Combine, EqualsTheCrcOfTheJoinedBytes)
{
    const auto data = RandomBytes(300000, 7);
    // The finished CRC of the bytes from index from up to, but not including, to.
    auto crcOf = [&](size_t from, size_t to) { return ~BytewiseCrc(0xFFFFFFFF, data.data() + from, to - from); };
    const uint32_t whole = crcOf(0, data.size());
    // Cuts at 0 and at data.size() make one piece empty, with CRC 0. At cut 0, for example, 0 is
    // combined with the whole CRC over 300000 bytes.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{255}, size_t{65536}, size_t{299999},
                       data.size()}) {
        // The third argument is the length of the second piece only.
        EXPECT_EQ(Crc32Combine(crcOf(0, cut), crcOf(cut, data.size()), data.size() - cut), whole)
            << "cut at " << cut;
    }
    // Three pieces, joined left first and right first.
    const size_t a = 1000, b = 200000;
    // Joining left first passes the last piece's length, data.size() - b. Joining right first
    // passes the length of the already joined tail, data.size() - a.
    const uint32_t left = Crc32Combine(Crc32Combine(crcOf(0, a), crcOf(a, b), b - a), crcOf(b, data.size()),
                                       data.size() - b);
    const uint32_t right = Crc32Combine(crcOf(0, a), Crc32Combine(crcOf(a, b), crcOf(b, data.size()), data.size() - b),
                                        data.size() - a);
    EXPECT_EQ(left, whole);
    EXPECT_EQ(right, whole);
}

TEST(FileCrc32, MissingFile)
{
    TempDir dir;
    try {
        FileCrc32((dir.Path() / "missing").string());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        // A missing file gives code 2 and the message below.
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_STREQ(e.what(), "ファイルが見つかりません");
    }
}

TEST(FileCrc32, FolderIsRefused)
{
    TempDir dir;
    // A folder gives code 5, the same code the unreadable-file test expects.
    EXPECT_EQ(ErrorCodeOf(dir.Path().string()), 5);
}

#ifdef _WIN32
// A named pipe opens like a file; it is let go again without a byte read.
TEST(FileCrc32, NamedPipeIsRefusedWithoutWaitingForAWriter)
{
    const NamedPipe pipe;
    // Run on its own thread with a time limit, so a FileCrc32 blocked opening the pipe shows as a
    // failure instead of a hang.
    auto code = std::async(std::launch::async, [&] { return ErrorOf(pipe.Path()); });
    ASSERT_NE(code.wait_for(std::chrono::seconds(10)), std::future_status::timeout) << "FileCrc32 waited on a pipe";
    const EInOutError e = code.get();
    EXPECT_EQ(e.SystemError(), ERROR_BAD_FILE_TYPE);
    EXPECT_STREQ(e.what(), "I/O エラー (通常のファイルではありません)");
}

TEST(FileCrc32, DeviceIsRefused)
{
    const EInOutError e = ErrorOf(kDevicePath);
    EXPECT_EQ(e.SystemError(), ERROR_BAD_FILE_TYPE);
    EXPECT_STREQ(e.what(), "I/O エラー (通常のファイルではありません)");
}

// A file another program holds open without sharing cannot be read: the
// system's own words, not "access denied".
TEST(FileCrc32, FileOpenedWithoutSharingIsRefused)
{
    TempDir dir;
    const std::string path = dir.Write("locked", "x");
    const ExclusiveOpen other(path);
    const EInOutError e = ErrorOf(path);
    EXPECT_EQ(e.SystemError(), ERROR_SHARING_VIOLATION);
    // ErrorCode offsets the system error by kSystemErrorCodes, so the code can be told apart from
    // the small codes used elsewhere.
    EXPECT_EQ(e.ErrorCode(), EInOutError::kSystemErrorCodes + ERROR_SHARING_VIOLATION);
}
#else
TEST(FileCrc32, FifoIsRefusedWithoutWaitingForAWriter)
{
    TempDir dir;
    const std::string fifo = (dir.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto code = std::async(std::launch::async, [&] { return ErrorOf(fifo); });
    // On timeout, opening a writer without blocking releases the reader stuck in open. code.wait()
    // then lets that thread finish before the test fails.
    if (code.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        // Free the blocked reader so the test can end.
        const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
        code.wait();
        FAIL() << "FileCrc32 waited on a FIFO";
    }
    // Not "access denied", and not the "no such device" ENXIO stands for.
    const EInOutError e = code.get();
    EXPECT_EQ(e.SystemError(), ENXIO);
    EXPECT_STREQ(e.what(), "I/O エラー (通常のファイルではありません)");
}

TEST(FileCrc32, UnreadableFileIsAccessDenied)
{
    TempDir dir;
    const std::string path = dir.Write("locked", "x");
    // Mode 0 removes every permission. Adding execute for others on the folder still lets an
    // unprivileged process reach the file, so the read fails on the file itself. The check runs
    // while a WithoutPrivileges object is alive, since root's rights would bypass the mode.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    const WithoutPrivileges nobody;
    EXPECT_EQ(ErrorCodeOf(path), 5);
}
#endif

}  // namespace
}  // namespace kelvash::testing
