// TFileStream reads ahead of its caller and lends pieces in place: whatever
// the piece sizes and however they are asked for, it must deliver exactly
// the file's bytes in order, and no more than are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "digest/io/file_stream.h"
#include "digest_test_support.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

constexpr size_t kAhead = TFileStream::kReadAhead;

struct ReadCase {
    size_t fileSize;
    std::vector<uint32_t> pieces;
};

TEST(FileStream, DeliversTheFileExactlyWhateverThePieces)
{
    const ReadCase cases[] = {
        {0, {8192}},
        {1, {8192}},
        {8191, {8192}},
        {8192, {8192}},
        {8193, {8192}},
        {100000, {8192}},
        {100000, {1, 7, 8192, 65536}},
        {kAhead - 1, {8192}},
        {kAhead, {8192}},
        {kAhead + 1, {8192}},
        {2 * kAhead + 12345, {8192}},
        {2 * kAhead + 12345, {3, 8192, 5000}},
        // Pieces as large as the read-ahead or larger go past it.
        {3 * kAhead + 7, {100, static_cast<uint32_t>(kAhead), static_cast<uint32_t>(kAhead + 3)}},
    };
    TempDir dir;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE("file of " + std::to_string(c.fileSize) + " bytes, first piece " +
                     std::to_string(c.pieces.front()));
        const std::vector<uint8_t> data = RandomBytes(c.fileSize, static_cast<uint32_t>(c.fileSize));
        const std::string path = dir.Write("f", AsText(data));
        TFileStream stream;
        ASSERT_TRUE(stream.Open(path));
        EXPECT_EQ(stream.Size(), c.fileSize);
        EXPECT_TRUE(ReadAll(stream, c.pieces, Lending::EveryOtherPiece) == data);
    }
}

// The digest through the stream equals the digest of the bytes, on a file
// that spans several read-ahead blocks.
TEST(FileStream, ComponentDigestOfAFileAcrossReadAheadBlocks)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(2 * kAhead + 8192 * 3 + 17, 11);
    const std::string path = dir.Write("f", AsText(data));
    ExpectComponentFileDigestsEqual(path, data);
}

// A file cut short while it is being read: the stream delivers what is
// still there, then nothing, and never bytes that were not in the file.
TEST(FileStream, FileTruncatedWhileOpenDeliversWhatIsLeft)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(3 * kAhead, 12);
    const std::string path = dir.Write("f", AsText(data));
    TFileStream stream;
    ASSERT_TRUE(stream.Open(path));
    std::vector<uint8_t> first(8192);
    ASSERT_EQ(stream.Read(first.data(), 8192), 8192u);
    const size_t kept = kAhead + 5000;
    std::error_code ec;
    std::filesystem::resize_file(path, kept, ec);
    ASSERT_FALSE(ec) << ec.message();

    std::vector<uint8_t> got = first;
    const std::vector<uint8_t> rest = ReadAll(stream, {8192}, Lending::EveryOtherPiece);
    got.insert(got.end(), rest.begin(), rest.end());
    ASSERT_EQ(got.size(), kept);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
    uint8_t more[16];
    EXPECT_EQ(stream.Read(more, sizeof more), 0u);
}

// One stream object opened on one file after another starts each afresh.
TEST(FileStream, ReopenedStreamStartsAtTheNewFile)
{
    TempDir dir;
    const std::vector<uint8_t> big = RandomBytes(kAhead + 100, 13);
    const std::vector<uint8_t> small = RandomBytes(300, 14);
    const std::string bigPath = dir.Write("big", AsText(big));
    const std::string smallPath = dir.Write("small", AsText(small));
    TFileStream stream;
    ASSERT_TRUE(stream.Open(bigPath));
    std::vector<uint8_t> piece(8192);
    ASSERT_EQ(stream.Read(piece.data(), 8192), 8192u);
    ASSERT_TRUE(stream.Open(smallPath));
    EXPECT_TRUE(ReadAll(stream, {8192}, Lending::EveryOtherPiece) == small);
    stream.Close();
    EXPECT_EQ(stream.Read(piece.data(), 8192), 0u);
}

// /proc/self/mem opens, and its first read fails with EIO. The stream keeps
// the errno, counts as ended, and stays failed until it is opened again.
TEST(FileStream, AFailedReadIsKeptAndEndsTheStream)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file that opens and then fails its reads, as /proc/self/mem does";
#else
    TFileStream stream;
    ASSERT_TRUE(stream.Open("/proc/self/mem"));
    EXPECT_EQ(stream.LastError(), 0);
    EXPECT_FALSE(stream.AtEnd());
    std::vector<uint8_t> piece(8192);
    EXPECT_EQ(stream.Read(piece.data(), 8192), 0u);
    EXPECT_EQ(stream.LastError(), EIO);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.Read(piece.data(), 8192), 0u);
    EXPECT_EQ(stream.LastError(), EIO);

    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(300, 15);
    ASSERT_TRUE(stream.Open(dir.Write("f", AsText(data))));
    EXPECT_EQ(stream.LastError(), 0);
    EXPECT_TRUE(ReadAll(stream, {8192}, Lending::EveryOtherPiece) == data);
#endif
}

// The end is known only from a read that finds it: after exactly the size
// the stream is not yet at its end; the next read finds it, and bytes
// appended later are read on (up to the end again).
TEST(FileStream, TheEndIsWhereAReadFindsIt)
{
    TempDir dir;
    const std::string path = dir.Write("f", "abc");
    TFileStream stream;
    ASSERT_TRUE(stream.Open(path));
    uint8_t buf[16];
    ASSERT_EQ(stream.Read(buf, 3), 3u);
    EXPECT_FALSE(stream.AtEnd());
    EXPECT_EQ(stream.Read(buf, 16), 0u);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.LastError(), 0);
    std::ofstream(path, std::ios::app | std::ios::binary) << "de";
    EXPECT_EQ(stream.Read(buf, 16), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 2), "de");
    EXPECT_TRUE(stream.AtEnd());
}

}  // namespace
}  // namespace kelvash::testing
