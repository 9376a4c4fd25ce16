// FileCrc32: the whole file through the register, read in blocks into the
// one static buffer, or for a large file by the read-ahead worker while the
// register runs over the block before.
#include <cerrno>
#include <unistd.h>

#include "digest/crc32.h"
#include "digest/file_stream.h"
#include "digest/io_error.h"
#include "digest/read_ahead.h"

namespace kelvash {

namespace {

alignas(64) uint8_t CrcBuffer[kCrcBufferSize];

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

}  // namespace

uint32_t FileCrc32(const std::string& path)
{
    uint64_t size = 0;
    const int fd = OpenRegularFileForReading(path, &size);
    if (fd < 0) ThrowLastError();
    const FileDescriptor file(fd);

    uint32_t crc = 0xFFFFFFFFu;
    // Declared after file, so the worker lets go before the descriptor closes.
    TReadAhead worker;
    if (size >= TReadAhead::kCrc32From && worker.Begin(fd)) {
        const uint8_t* block = nullptr;
        size_t got = 0;
        while (worker.Next(block, got)) crc = Crc32Update(crc, block, got);
        if (worker.Error() != 0) ThrowError(worker.Error());
        return ~crc;
    }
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
