// A file just over 4 GiB is digested whole, although UpdateStream takes a
// 32-bit count. The file is sparse, so it costs no disk, only reading time;
// SHA-256 covers the component path, whose pieces are the same for every
// component, and CRC-32 its own reader.
// In tmpfs a hole reads as the shared zero page; on a disk file system the
// first read of 4 GiB of holes fills the page cache and takes ten times longer.
#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "digest_test_support.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

constexpr uint64_t k4GiB = uint64_t{1} << 32;
constexpr uint64_t kSize = k4GiB + 4096;

// Bytes written into the holes: at the start, across the 4 GiB mark and as
// the last bytes, so a file cut at 2^32 or short by a piece differs.
struct Mark {
    uint64_t offset;
    std::string_view bytes;
};
constexpr Mark kMarks[] = {{0, "head"}, {k4GiB - 2, "four"}, {kSize - 4, "tail"}};

struct LargeVector {
    AlgorithmId id;
    std::string_view name;
    std::string_view digest;  // computed once with sha256sum and rhash --crc32
};

constexpr LargeVector kLargeVectors[] = {
    {AlgorithmId::Crc32, "crc32", "0CA553D5"},
    {AlgorithmId::Sha256, "sha256", "B973CD3F0BB7206A8726556D4737A67EC6D3A63C283CA6DFFBBE77756DAE2D7C"},
};

std::filesystem::path SparseFileBase()
{
#ifndef _WIN32
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
#endif
    return std::filesystem::temp_directory_path();
}

class SparseFileOver4GiB : public ::testing::TestWithParam<LargeVector> {
protected:
    SparseFileOver4GiB() : dir_(SparseFileBase()) {}

    void SetUp() override
    {
        path_ = (dir_.Path() / "sparse.bin").string();
        // Binary, so no byte is turned into two on Windows; the holes
        // cost no disk where the file system keeps them sparse.
        { std::ofstream(path_, std::ios::binary | std::ios::trunc); }
        std::error_code ec;
        std::filesystem::resize_file(path_, kSize, ec);
        ASSERT_FALSE(ec) << "cannot build the sparse file: " << ec.message();
        std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
        for (const Mark& m : kMarks) {
            out.seekp(static_cast<std::streamoff>(m.offset));
            out.write(m.bytes.data(), static_cast<std::streamsize>(m.bytes.size()));
        }
        out.close();
        ASSERT_TRUE(out) << "cannot build the sparse file";
    }

    TempDir dir_;
    std::string path_;
};

TEST_P(SparseFileOver4GiB, IsDigestedWhole)
{
    DigestEngines engines;
    const DigestResult r = engines.FileDigest(path_, GetParam().id);
    EXPECT_FALSE(r.openFailed);
    EXPECT_EQ(r.text, GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Algorithms, SparseFileOver4GiB, ::testing::ValuesIn(kLargeVectors),
                         [](const ::testing::TestParamInfo<LargeVector>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kelvash::testing
