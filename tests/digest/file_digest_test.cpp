// FileDigest and ComponentFileDigest: the digest text and the algorithm of
// every row of the table, and the paths that cannot be read.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <list>

#ifdef _WIN32
#include "support/windows_fixtures.h"
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "digest/io/io_error.h"
#include "digest_test_support.h"
#ifndef _WIN32
#include "support/deep_tree.h"
#endif
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

struct AlgorithmRow {
    std::string_view name;
    AlgorithmId id;
    size_t digits;   // length of the digest text
};

constexpr AlgorithmRow kRows[] = {
    {"crc32", AlgorithmId::Crc32, 8},       {"md5", AlgorithmId::Md5, 32},
    {"rmd128", AlgorithmId::Ripemd128, 32}, {"rmd160", AlgorithmId::Ripemd160, 40},
    {"sha1", AlgorithmId::Sha1, 40},        {"sha256", AlgorithmId::Sha256, 64},
    {"sha384", AlgorithmId::Sha384, 96},    {"sha512", AlgorithmId::Sha512, 128},
    {"tiger", AlgorithmId::Tiger, 48},
};

std::string RowName(const ::testing::TestParamInfo<AlgorithmRow>& info) { return std::string(info.param.name); }

class FileDigestRow : public ::testing::TestWithParam<AlgorithmRow> {
protected:
    TempDir dir_;
    DigestEngines engines_;
};

TEST_P(FileDigestRow, SmallFilesGiveTheStandardTextAndTheRowsAlgorithm)
{
    const AlgorithmRow& row = GetParam();
    for (std::string_view content : {std::string_view(""), std::string_view("abc")}) {
        SCOPED_TRACE("content \"" + std::string(content) + "\"");
        const DigestResult r = engines_.FileDigest(dir_.Write("f", content), row.id);
        EXPECT_TRUE(r.hasRow);
        EXPECT_FALSE(r.openFailed);
        EXPECT_EQ(r.algorithm, row.id);
        EXPECT_EQ(r.text.size(), row.digits);
        EXPECT_EQ(r.text, StoredDigest(row.name, content));
    }
}

// Sizes around the 8192-byte stream piece and 32 KiB:
// the file path gives what the engine gives for the same bytes in memory.
TEST_P(FileDigestRow, FilesAroundReadSizesEqualTheBytesInMemory)
{
    const AlgorithmRow& row = GetParam();
    for (size_t size : {1, 8191, 8192, 8193, 32767, 32768, 32769, 100000}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::vector<uint8_t> data = RandomBytes(size, static_cast<uint32_t>(size));
        const std::string path =
            dir_.Write("f", std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        EXPECT_EQ(engines_.FileDigest(path, row.id).text, DigestByName(row.name, data));
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, FileDigestRow, ::testing::ValuesIn(kRows), RowName);

// The objects are reused file after file; a missing file in between leaves
// nothing behind.
TEST(FileDigestComponents, AreReusedAcrossFiles)
{
    TempDir dir;
    DigestEngines engines;
    const std::string abc = dir.Write("abc", "abc");
    const std::string missing = (dir.Path() / "missing").string();
    for (const AlgorithmRow& row : std::span(kRows).subspan(1)) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(engines.FileDigest(abc, row.id).text, StoredDigest(row.name, "abc"));
        EXPECT_TRUE(engines.FileDigest(missing, row.id).openFailed);
        EXPECT_EQ(engines.FileDigest(abc, row.id).text, StoredDigest(row.name, "abc"));
    }
}

// A path that is not a readable regular file. A FIFO must fail at once
// (reading one waits for a writer that never comes), and so must a device
// (/dev/zero never ends).
struct Unreadable {
    std::string_view kind;
    std::string (*make)(const TempDir& dir);
    int crcCode;  // the I/O error code of the CRC-32 path; 0: any
};

std::string MakeMissing(const TempDir& dir) { return (dir.Path() / "missing").string(); }
std::string MakeFolder(const TempDir& dir)
{
    const std::filesystem::path p = dir.Path() / "folder";
    std::filesystem::create_directory(p);
    return p.string();
}
#ifdef _WIN32
// A named pipe stands for the FIFO; it listens until the program ends.
std::string MakeFifo(const TempDir&)
{
    static std::list<NamedPipe> pipes;
    return pipes.emplace_back().Path();
}
std::string DeviceZero(const TempDir&) { return kDevicePath; }

const Unreadable kUnreadable[] = {
    {"missing", &MakeMissing, 2}, {"folder", &MakeFolder, 0}, {"pipe", &MakeFifo, 0}, {"device", &DeviceZero, 0},
};
constexpr int kNoSuchFile = ERROR_FILE_NOT_FOUND;
constexpr int kReadError = ERROR_CRC;  // "data error (cyclic redundancy check)"
constexpr int kDenied = ERROR_ACCESS_DENIED;
#else
std::string MakeFifo(const TempDir& dir)
{
    const std::string p = (dir.Path() / "fifo").string();
    if (::mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    return p;
}

std::string MakeSocket(const TempDir& dir)
{
    const std::string p = (dir.Path() / "socket").string();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (p.size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) ::close(fd);  // the socket file stays
    if (!bound) throw std::runtime_error("cannot bind " + p);
    return p;
}
std::string DeviceZero(const TempDir&) { return "/dev/zero"; }

const Unreadable kUnreadable[] = {
    {"missing", &MakeMissing, 2}, {"folder", &MakeFolder, 0},  {"fifo", &MakeFifo, 0},
    {"socket", &MakeSocket, 0},   {"device", &DeviceZero, 0},
};
constexpr int kNoSuchFile = ENOENT;
constexpr int kReadError = EIO;
constexpr int kDenied = EACCES;
#endif

// Runs work on another thread. If it is still running after a few seconds
// it is stuck on path: a writer opened here releases a FIFO; anything else
// (a device read without end) ends the test program, which cannot stop
// the thread.
template <typename Work>
auto WithoutBlocking(const std::string& path, Work work)
{
    auto result = std::async(std::launch::async, work);
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on " << path;
#ifndef _WIN32
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
#endif
        if (result.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) {
            std::fprintf(stderr, "still reading %s: giving up\n", path.c_str());
            std::_Exit(1);
        }
    }
    return result.get();
}

class UnreadablePath : public ::testing::TestWithParam<Unreadable> {
protected:
    TempDir dir_;
    DigestEngines engines_;
};

TEST_P(UnreadablePath, ComponentPathReportsOpenFailedWithAnEmptyText)
{
    const std::string path = GetParam().make(dir_);
    for (const AlgorithmRow& row : std::span(kRows).subspan(1)) {
        SCOPED_TRACE(std::string(row.name));
        const DigestResult r = WithoutBlocking(path, [&] { return engines_.FileDigest(path, row.id); });
        EXPECT_TRUE(r.hasRow);
        EXPECT_TRUE(r.openFailed);
        EXPECT_NE(r.openError, 0);
        EXPECT_TRUE(r.text.empty());
        EXPECT_EQ(r.algorithm, row.id);
    }
}

TEST_P(UnreadablePath, Crc32PathRaisesTheIoError)
{
    const std::string path = GetParam().make(dir_);
    const int code = WithoutBlocking(path, [&] {
        try {
            engines_.FileDigest(path, AlgorithmId::Crc32);
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(e.what()), EInOutError::TextForErrno(e.SystemError()));
            return e.ErrorCode();
        }
        return -1;
    });
    ASSERT_NE(code, -1) << "no EInOutError";
    if (GetParam().crcCode != 0) {
        EXPECT_EQ(code, GetParam().crcCode);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadablePath, ::testing::ValuesIn(kUnreadable),
                         [](const ::testing::TestParamInfo<Unreadable>& info) {
                             return std::string(info.param.kind);
                         });

TEST(ComponentFileDigest, MissingFileGivesItsErrno)
{
    TempDir dir;
    DigestEngines engines;
    int error = 0;
    EXPECT_EQ(engines.ComponentFileDigest(AlgorithmId::Md5, (dir.Path() / "missing").string(), &error), "");
    EXPECT_EQ(error, kNoSuchFile);
}

TEST(FileDigestText, MissingFileMessageNamesThePath)
{
    EXPECT_EQ(CannotOpenText("/tmp/a b.txt"), "/tmp/a b.txt を開けません");
}

TEST(FileDigestText, ReadFailureMessageNamesThePathAndTheReason)
{
    EXPECT_EQ(CannotReadText("/tmp/a b.txt", kReadError),
              "/tmp/a b.txt を読み込めません\nI/O エラー (" + SystemErrorText(kReadError) + ")");
    EXPECT_EQ(CannotReadText("/x", kDenied), "/x を読み込めません\nファイルへのアクセスが拒否されました");
}

// /proc/self/mem opens as a regular file, and its first read fails with EIO
// (nothing is mapped at address 0): a read error the kernel gives, with no
// test double. No algorithm may give a digest for it; the engines go on
// with the next file as if nothing had happened.
TEST(FileDigestReadFailure, NoDigestAndTheErrnoForEveryAlgorithm)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file that opens and then fails its reads, as /proc/self/mem does";
#else
    const std::string mem = "/proc/self/mem";
    TempDir dir;
    const std::string abc = dir.Write("abc", "abc");
    DigestEngines engines;
    for (const AlgorithmRow& row : std::span(kRows).subspan(1)) {
        SCOPED_TRACE(std::string(row.name));
        const DigestResult r = engines.FileDigest(mem, row.id);
        EXPECT_TRUE(r.hasRow);
        EXPECT_TRUE(r.readFailed);
        EXPECT_EQ(r.readError, EIO);
        EXPECT_FALSE(r.openFailed);
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.algorithm, row.id);
        EXPECT_EQ(engines.FileDigest(abc, row.id).text, StoredDigest(row.name, "abc"));
    }
    try {
        engines.FileDigest(mem, AlgorithmId::Crc32);
        ADD_FAILURE() << "CRC-32 gave a digest";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.SystemError(), EIO);
        EXPECT_EQ(std::string(e.what()), "I/O エラー (" + SystemErrorText(EIO) + ")");
    }
#endif
}

std::string WholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// /proc/version has content but its size reads 0: every algorithm digests
// the content, not the size the file claims.
TEST(FileDigestPseudoFile, SizeZeroWithContentIsReadToTheEnd)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no pseudo-files whose size reads 0, as /proc/version";
#else
    const std::string path = "/proc/version";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_size != 0) GTEST_SKIP() << path << " is not a size-0 file here";
    const std::string content = WholeFile(path);
    ASSERT_FALSE(content.empty());
    DigestEngines engines;
    for (const AlgorithmRow& row : kRows) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(engines.FileDigest(path, row.id).text, DigestByName(row.name, Bytes(content)));
    }
#endif
}

// A file below folders nested past the system's path limit: opened from
// folder to folder, digested like any other.
TEST(FileDigestDeepPath, PathLongerThanTheLimitIsDigested)
{
#ifdef _WIN32
    GTEST_SKIP() << "the deep tree is built with openat; its Windows counterpart (\\\\?\\ paths) is still to come";
#else
    TempDir dir;
    DeepTree deep(dir.Path().string(), 25);
    const std::string path = deep.Write("f.txt", "abc");
    ASSERT_GE(path.size(), size_t{PATH_MAX});
    DigestEngines engines;
    for (const AlgorithmRow& row : kRows) {
        SCOPED_TRACE(std::string(row.name));
        const DigestResult r = engines.FileDigest(path, row.id);
        EXPECT_FALSE(r.openFailed) << r.openError;
        EXPECT_EQ(r.text, StoredDigest(row.name, "abc"));
    }
#endif
}

}  // namespace
}  // namespace kelvash::testing
