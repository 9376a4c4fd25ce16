// Large files are read on a worker thread while the caller digests the block
// before. Whatever the size, the bytes delivered must be the file's, in
// order; a stream closed mid-read must leave nothing behind, and a second
// reader while the worker is busy must still get its file right.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "digest/crc32.h"
#include "digest/io/file_stream.h"
#include "digest/io/read_ahead.h"
#include "platform/file_handle.h"
#include "digest/io/read_way.h"
#include "digest_test_support.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

constexpr size_t kFrom = TReadAhead::kFrom;
constexpr size_t kBlock = TReadAhead::kBlock;

// The stream tests read with the helper: they open the file for an engine
// whose way is set to the helper (taken where the process may use two
// CPUs; held to one, the stream reads on its own thread and must deliver
// the same).
constexpr int kEngine = 1;
bool OpenWithHelper(TFileStream& stream, const std::string& path)
{
    TReadWayTrial::SetFound(kEngine, ReadWay::Helper);
    return stream.Open(path, kEngine);
}

// The way set for the engine is forgotten after each test, so later tests
// find the engine as a new process does.
class ReadAheadStream : public ::testing::Test {
protected:
    void TearDown() override { TReadWayTrial::Forget(kEngine); }
};

// A worker-free file handle to hand to TReadAhead directly.
struct Fd {
    platform::FileHandle fd;
    explicit Fd(platform::FileHandle f) : fd(f) {}
    explicit Fd(const std::string& path) : fd(platform::OpenFileForReading(path, nullptr)) {}
    ~Fd() { platform::CloseFile(fd); }
};

TEST_F(ReadAheadStream, DeliversTheFileAroundTheThresholdAndBlocks)
{
    const std::vector<uint32_t> kBlockPiece = {static_cast<uint32_t>(kBlock)};
    const struct {
        size_t size;
        std::vector<uint32_t> pieces;
    } cases[] = {
        {kFrom - 1, {8192}},
        {kFrom, {8192}},
        {kFrom + 1, {8192}},
        {kFrom + 3 * kBlock + 777, {8192}},
        // Odd pieces span blocks; pieces of a block or more are copied.
        {kFrom + 3 * kBlock + 777, {3, 8192, 5000, static_cast<uint32_t>(kBlock + 3)}},
        {kFrom + 2 * kBlock, kBlockPiece},
    };
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(kFrom + 3 * kBlock + 777, 21);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, first piece " + std::to_string(c.pieces.front()));
        const std::string path = dir.Write("f", AsText(data, c.size));
        TFileStream stream;
        ASSERT_TRUE(OpenWithHelper(stream, path));
        const std::vector<uint8_t> got = ReadAll(stream, c.pieces, Lending::EveryPiece);
        ASSERT_EQ(got.size(), c.size);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
    }
}

TEST_F(ReadAheadStream, ComponentDigestsOfALargeFile)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(kFrom + 2 * kBlock + 8192 * 3 + 17, 22);
    const std::string path = dir.Write("f", AsText(data, data.size()));
    ExpectComponentFileDigestsEqual(path, data);
}

// After the worker reaches the end it hands the file back at the next byte:
// bytes appended since are read as before, from the right place.
TEST_F(ReadAheadStream, FileThatGrowsAfterTheEndIsReadOnFromThere)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(kFrom + kBlock + 100, 23);
    const size_t first = kFrom + 50;
    const std::string path = dir.Write("f", AsText(data, first));
    TFileStream stream;
    ASSERT_TRUE(OpenWithHelper(stream, path));
    std::vector<uint8_t> got = ReadAll(stream, {8192}, Lending::EveryPiece);
    ASSERT_EQ(got.size(), first);

    {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data() + first), static_cast<std::streamsize>(data.size() - first));
        ASSERT_TRUE(out.flush());
    }
    const std::vector<uint8_t> more = ReadAll(stream, {8192}, Lending::EveryPiece);
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_TRUE(got == data);
}

TEST_F(ReadAheadStream, FileCutShortWhileReadDeliversOnlyWhatIsThere)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(kFrom + 4 * kBlock, 24);
    const std::string path = dir.Write("f", AsText(data, data.size()));
    TFileStream stream;
    ASSERT_TRUE(OpenWithHelper(stream, path));
    std::vector<uint8_t> first(8192);
    ASSERT_EQ(stream.Read(first.data(), 8192), 8192u);
    const size_t kept = kFrom + kBlock + 5000;
    std::error_code ec;
    std::filesystem::resize_file(path, kept, ec);
    ASSERT_FALSE(ec) << ec.message();

    std::vector<uint8_t> got = ReadAll(stream, {8192}, Lending::EveryPiece);
    got.insert(got.begin(), first.begin(), first.end());
    // Blocks read before the cut may still be handed out; nothing past the
    // file's old end, and nothing that was not the file's.
    ASSERT_GE(got.size(), kept);
    ASSERT_LE(got.size(), data.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
}

// Streams closed, reopened or destroyed while the worker is reading: no
// crash, no leak (under the sanitizers), and the worker is free afterwards.
TEST_F(ReadAheadStream, ClosingMidReadFreesTheWorker)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(kFrom + 6 * kBlock, 25);
    const std::vector<uint8_t> small = RandomBytes(3000, 26);
    const std::string path = dir.Write("big", AsText(data, data.size()));
    const std::string smallPath = dir.Write("small", AsText(small, small.size()));
    std::vector<uint8_t> piece(8192);
    for (int round = 0; round < 20; ++round) {
        auto stream = std::make_unique<TFileStream>();
        ASSERT_TRUE(OpenWithHelper(*stream, path));
        for (int i = 0; i < round; ++i) ASSERT_EQ(stream->Read(piece.data(), 8192), 8192u);
        switch (round % 3) {
        case 0: stream.reset(); break;
        case 1: stream->Close(); break;
        default:
            ASSERT_TRUE(stream->Open(smallPath));
            EXPECT_TRUE(ReadAll(*stream, {8192}, Lending::EveryPiece) == small);
        }
    }
    Fd fd(path);
    TReadAhead reader;
    EXPECT_TRUE(reader.Begin(fd.fd));
}

TEST_F(ReadAheadStream, TwoStreamsAtOnceBothDeliverTheirFiles)
{
    TempDir dir;
    const std::vector<uint8_t> a = RandomBytes(kFrom + 2 * kBlock + 11, 27);
    const std::vector<uint8_t> b = RandomBytes(kFrom + 3 * kBlock + 5, 28);
    TFileStream sa, sb;
    ASSERT_TRUE(OpenWithHelper(sa, dir.Write("a", AsText(a, a.size()))));
    ASSERT_TRUE(OpenWithHelper(sb, dir.Write("b", AsText(b, b.size()))));
    std::vector<uint8_t> gotA, gotB;
    std::vector<uint8_t> piece(8192);
    for (bool more = true; more;) {
        more = false;
        for (auto [stream, got] : {std::pair{&sa, &gotA}, std::pair{&sb, &gotB}}) {
            const uint32_t n = stream->Read(piece.data(), 8192);
            got->insert(got->end(), piece.begin(), piece.begin() + n);
            more = more || n == 8192;
        }
    }
    EXPECT_TRUE(gotA == a);
    EXPECT_TRUE(gotB == b);
}

TEST(ReadAhead, OneReaderAtATime)
{
    TempDir dir;
    const std::string path = dir.Write("f", std::string(100, 'x'));
    Fd f1(path), f2(path);
    TReadAhead first, second;
    ASSERT_TRUE(first.Begin(f1.fd));
    EXPECT_FALSE(second.Begin(f2.fd));
    EXPECT_FALSE(second.Active());
    first.End();
    EXPECT_TRUE(second.Begin(f2.fd));
}

// Blocks of at most kBlock bytes that add up to the file, then the end with
// no error.
TEST(ReadAhead, BlocksAddUpToTheFile)
{
    TempDir dir;
    const std::vector<uint8_t> data = RandomBytes(3 * kBlock + 5, 29);
    const std::string path = dir.Write("f", AsText(data, data.size()));
    Fd fd(path);
    TReadAhead reader;
    ASSERT_TRUE(reader.Begin(fd.fd));
    std::vector<uint8_t> got;
    const uint8_t* block = nullptr;
    size_t size = 0;
    while (reader.Next(block, size)) {
        EXPECT_GT(size, 0u);
        EXPECT_LE(size, kBlock);
        got.insert(got.end(), block, block + size);
    }
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_FALSE(reader.Active());
    EXPECT_TRUE(got == data);
}

// A read that fails after some bytes came: those bytes, then the end with
// the read's errno. A non-blocking pipe fails with EAGAIN once drained.
TEST(ReadAhead, ReadFailingPartWayEndsWithItsError)
{
#ifdef _WIN32
    GTEST_SKIP() << "a drained Windows pipe reads as its end, not as a failure";
#else
    int p[2];
    ASSERT_EQ(::pipe2(p, O_NONBLOCK), 0);
    Fd readEnd(p[0]), writeEnd(p[1]);
    const std::vector<uint8_t> data = RandomBytes(5000, 30);
    ASSERT_EQ(::write(writeEnd.fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    TReadAhead reader;
    ASSERT_TRUE(reader.Begin(readEnd.fd));
    std::vector<uint8_t> got;
    const uint8_t* block = nullptr;
    size_t size = 0;
    while (reader.Next(block, size)) got.insert(got.end(), block, block + size);
    EXPECT_EQ(reader.Error(), EAGAIN);
    EXPECT_TRUE(got == data);
#endif
}

}  // namespace
}  // namespace kelvash::testing
