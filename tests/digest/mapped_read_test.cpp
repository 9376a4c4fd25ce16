// Large files are read through a mapping: their digests are those of their
// bytes, and a file cut short under the reader ends as a failed read of
// that file, never as a program killed by SIGBUS.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "digest/file_digest.h"
#include "digest/io/crc32_file.h"
#include "digest/io/file_stream.h"
#include "digest/io/io_error.h"
#include "support/temp_dir.h"

namespace kelvash {
namespace {

using testing::TempDir;

std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

std::string WriteFile(const TempDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = (dir.Path() / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string MemoryDigest(AlgorithmId id, const std::string& bytes)
{
    const std::unique_ptr<THC_hash> component = AlgorithmOf(id).make();
    component->Init();
    component->Update(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::array<uint8_t, kLongestDigestBytes> out{};
    component->Final(out.data());
    return HexUpper(std::span<const uint8_t>(out.data(), static_cast<size_t>(AlgorithmOf(id).digestBytes)));
}

// Sizes where the mapping starts, ends in a second window, and ends a byte
// into a page. BLAKE3 takes its bytes in large pieces lent from the window
// (a piece that would cross a window's end goes in small ones).
TEST(MappedRead, LargeFilesGiveTheDigestsOfTheirBytes)
{
    TempDir dir;
    DigestEngines engines;
    const size_t sizes[] = {TFileStream::kMapFrom, TFileStream::kMapFrom + 1,
                            TFileStream::kMapWindow + TFileStream::kMapFrom + 4097};
    for (size_t size : sizes) {
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        const std::string path = WriteFile(dir, "large", bytes);
        for (AlgorithmId id : {AlgorithmId::Crc32, AlgorithmId::Md5, AlgorithmId::Sha256, AlgorithmId::Tiger,
                               AlgorithmId::Blake3}) {
            const DigestResult r = engines.FileDigest(path, id);
            EXPECT_EQ(r.text, MemoryDigest(id, bytes)) << size << " bytes";
        }
    }
}

// Cuts the file short once it is open, before its first byte is read.
class CuttingGate final : public TOpenedFileGate {
public:
    CuttingGate(std::string path, off_t to) : path_(std::move(path)), to_(to) {}
    bool Opened(platform::FileHandle, uint64_t, uint64_t) override
    {
        return ::truncate(path_.c_str(), to_) == 0;
    }

private:
    std::string path_;
    off_t to_;
};

// Cut at the open to a little over 1 MiB: one window, or two (the second
// mapped ahead while the first is read). BLAKE3 reads a window on two
// threads, so its helper meets the cut too.
TEST(MappedRead, AFileCutShortUnderTheReaderFailsAlone)
{
    TempDir dir;
    const std::string bytes = RandomBytes(TFileStream::kMapFrom, 2);
    const std::string other = WriteFile(dir, "whole", bytes);
    DigestEngines engines;
    for (const uint64_t size : {3 * TFileStream::kMapFrom, TFileStream::kMapWindow + TFileStream::kMapFrom}) {
        for (const AlgorithmId id : {AlgorithmId::Sha256, AlgorithmId::Blake3}) {
            SCOPED_TRACE(::testing::Message() << size << " bytes, " << AlgorithmOf(id).caption);
            const std::string path = WriteFile(dir, "cut", RandomBytes(size, 1));
            CuttingGate gate(path, (1 << 20) + 100);
            engines.SetOpenedFileGate(&gate);
            const DigestResult r = engines.FileDigest(path, id);
            EXPECT_TRUE(r.readFailed);
            EXPECT_TRUE(r.text.empty());
            EXPECT_EQ(r.readError, kFileShrankError);
            EXPECT_NE(CannotReadText(path, r.readError).find("読み込み中にファイルが短くなりました"), std::string::npos);

            // The engines and the thread go on as before.
            engines.SetOpenedFileGate(nullptr);
            EXPECT_EQ(engines.FileDigest(other, id).text, MemoryDigest(id, bytes));
        }
    }
}

// The CRC-32 reader maps large files too, on one thread (under the size
// it splits from) or in two halves: a file cut short under it raises the
// shrank error, and the next file is right.
TEST(MappedRead, AFileCutShortUnderTheCrc32ReaderFails)
{
    TempDir dir;
    const std::string bytes = RandomBytes(TFileStream::kMapFrom + 3, 5);
    const std::string other = WriteFile(dir, "whole", bytes);
    for (uint64_t size : {TFileStream::kMapFrom + 4096, kCrcSplitFrom + TFileStream::kMapFrom}) {
        SCOPED_TRACE(size);
        const std::string path = WriteFile(dir, "cut", RandomBytes(size, 6));
        CuttingGate gate(path, (1 << 20) + 100);
        try {
            FileCrc32(path, nullptr, &gate);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), EInOutError::kFileShrankCode);
        }
        EXPECT_EQ(Crc32Text(FileCrc32(other)), MemoryDigest(AlgorithmId::Crc32, bytes));
    }
}

// Another thread cuts the file while it is being hashed: the digest is the
// whole file's (the cut came too late) or the read fails; never a crash.
// BLAKE3 reads each window on two threads.
TEST(MappedRead, AFileCutByAnotherThreadMidDigest)
{
    TempDir dir;
    const std::string bytes = RandomBytes(2 * TFileStream::kMapWindow, 3);
    for (const AlgorithmId id : {AlgorithmId::Sha512, AlgorithmId::Blake3}) {
        SCOPED_TRACE(AlgorithmOf(id).caption);
        const std::string whole = MemoryDigest(id, bytes);
        int cut = 0;
        for (int attempt = 0; attempt < 5 && cut == 0; ++attempt) {
            const std::string path = WriteFile(dir, "racing", bytes);
            TReadControl control;
            DigestEngines engines;
            engines.SetReadControl(&control);
            std::jthread cutter([&] {
                while (control.bytesRead.load() == 0) std::this_thread::yield();
                ::truncate(path.c_str(), 12345);
            });
            const DigestResult r = engines.FileDigest(path, id);
            cutter.join();
            if (r.readFailed) {
                EXPECT_EQ(r.readError, kFileShrankError);
                ++cut;
            } else {
                EXPECT_EQ(r.text, whole);
            }
        }
        EXPECT_GT(cut, 0) << "the cut never came while the file was read";
    }
}

// A fault outside every reader's window still ends the program, as it
// would without the guard.
TEST(MappedReadDeathTest, AFaultElsewhereIsNotSwallowed)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's handler ends the run its own way";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer's handler ends the run its own way";
#endif
#endif
    TempDir dir;
    const std::string path = WriteFile(dir, "elsewhere", std::string(1 << 20, 'x'));
    // The guard's handler is in place once a mapped file was read.
    DigestEngines engines;
    engines.FileDigest(WriteFile(dir, "large", std::string(TFileStream::kMapFrom, 'y')), AlgorithmId::Md5);
    EXPECT_EXIT(
        {
            const int fd = ::open(path.c_str(), O_RDONLY);
            auto* p = static_cast<volatile const char*>(::mmap(nullptr, 1 << 20, PROT_READ, MAP_SHARED, fd, 0));
            static_cast<void>(::ftruncate(::open(path.c_str(), O_WRONLY), 0));
            static_cast<void>(p[1 << 19]);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace kelvash
