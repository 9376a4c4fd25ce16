// FileCrc32: the whole file through the register, read in blocks into the
// one static buffer; a large file in two halves at once, the second on a
// thread of its own, the registers combined at the end.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "digest/crc32.h"
#include "digest/file_stream.h"
#include "digest/io_error.h"

namespace kelvash {

namespace {

alignas(64) uint8_t CrcBuffer[kCrcBufferSize];
// The second half's buffer when a file is read in two halves.
alignas(64) uint8_t CrcBufferSecondHalf[kCrcBufferSize];

[[noreturn]] void ThrowError(int err) { throw EInOutError(EInOutError::CodeFromErrno(err)); }
[[noreturn]] void ThrowLastError() { ThrowError(errno); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A stretch of the file through a register of its own.
struct Run {
    uint32_t crc = 0xFFFFFFFFu;
    uint64_t length = 0;  // bytes read
    int error = 0;        // errno of a failed read
};

// The bytes from offset on, read with pread into buffer (kCrcBufferSize
// bytes), up to limit bytes or the first empty read.
Run CrcFrom(int fd, uint64_t offset, uint64_t limit, uint8_t* buffer)
{
    Run run;
    while (run.length < limit) {
        const size_t ask = static_cast<size_t>(std::min<uint64_t>(kCrcBufferSize, limit - run.length));
        const ssize_t got = ::pread(fd, buffer, ask, static_cast<off_t>(offset + run.length));
        if (got > 0) {
            run.crc = Crc32Update(run.crc, buffer, static_cast<size_t>(got));
            run.length += static_cast<uint64_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            run.error = errno;
            break;
        }
    }
    return run;
}

// Both halves at once; false when no second thread could be started (the
// caller then reads the file in one piece).
bool SplitFileCrc32(int fd, uint64_t size, uint32_t& result)
{
    // The first half ends on a whole block, so its reads are all full.
    const uint64_t half = (size / 2 + kCrcBufferSize - 1) / kCrcBufferSize * kCrcBufferSize;
    Run second;
    std::thread worker;
    try {
        worker = std::thread([&] { second = CrcFrom(fd, half, UINT64_MAX, CrcBufferSecondHalf); });
    } catch (const std::system_error&) {
        return false;
    }
    const Run first = CrcFrom(fd, 0, half, CrcBuffer);
    worker.join();
    if (first.error != 0) ThrowError(first.error);
    // Shorter than when it was measured: the file ends inside the first
    // half, as a reader from the start would have found.
    if (first.length < half) {
        result = ~first.crc;
        return true;
    }
    if (second.error != 0) ThrowError(second.error);
    result = Crc32Combine(~first.crc, ~second.crc, second.length);
    return true;
}

}  // namespace

uint32_t FileCrc32(const std::string& path)
{
    uint64_t size = 0;
    const int fd = OpenRegularFileForReading(path, &size);
    if (fd < 0) ThrowLastError();
    const FileDescriptor file(fd);

    uint32_t split = 0;
    if (size >= kCrcSplitFrom && SplitFileCrc32(file.get(), size, split)) return split;
    uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
        const ssize_t got = ::read(file.get(), CrcBuffer, sizeof CrcBuffer);
        if (got > 0) {
            crc = Crc32Update(crc, CrcBuffer, static_cast<size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            ThrowLastError();
        }
    }
    return ~crc;
}

}  // namespace kelvash
