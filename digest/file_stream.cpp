#include "digest/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvash {

int OpenRegularFileForReading(const std::string& path, uint64_t* size)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // descriptor is refused right after unless it is a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (size) *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

TFileStream::~TFileStream() { Close(); }

bool TFileStream::Open(const std::string& path)
{
    Close();
    fd_ = OpenRegularFileForReading(path, &size_);
    error_ = fd_ < 0 ? errno : 0;
    return fd_ >= 0;
}

void TFileStream::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

uint32_t TFileStream::Read(void* buffer, uint32_t count)
{
    if (fd_ < 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, out + done, count - done);
        if (got > 0) {
            done += static_cast<uint32_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // end of file, or a failed read: deliver what we have
        }
    }
    return done;
}

uint32_t TMemoryStream::Read(void* buffer, uint32_t count)
{
    ++reads_;
    const size_t n = std::min<size_t>(count, data_.size() - pos_);
    if (n) std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<uint32_t>(n);
}

}  // namespace kelvash
