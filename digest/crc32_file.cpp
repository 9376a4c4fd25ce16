// FileCrc32: the whole file through the register, read in blocks into the
// one static buffer.
#include <cerrno>
#include <unistd.h>

#include "digest/crc32.h"
#include "digest/file_stream.h"
#include "digest/io_error.h"

namespace kelvash {

namespace {

alignas(64) uint8_t CrcBuffer[kCrcBufferSize];

[[noreturn]] void ThrowLastError() { throw EInOutError(EInOutError::CodeFromErrno(errno)); }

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
    const int fd = OpenRegularFileForReading(path, nullptr);
    if (fd < 0) ThrowLastError();
    const FileDescriptor file(fd);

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
