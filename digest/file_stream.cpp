#include "digest/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "digest/wipe.h"

namespace kelvash {

namespace {
// Files larger than this get sequential read-ahead advice.
constexpr off_t kSequentialAdviceFrom = 1 << 20;

// The kernel copies into a buffer that starts on a cache line measurably
// faster than into one that malloc merely aligns to 16 bytes.
constexpr std::align_val_t kAheadAlignment{64};

// Closes a descriptor that is not handed out; -1 with errno set to err.
int Refuse(int fd, int err)
{
    ::close(fd);
    errno = err;
    return -1;
}
}  // namespace

int OpenRegularFileForReading(const std::string& path, uint64_t* size)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // descriptor is refused right after unless it is a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Refuse(fd, errno);
    if (!S_ISREG(st.st_mode)) return Refuse(fd, S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
    // Reads must wait for the disk. None of the other status flags was
    // asked for, so they need not be read back first.
    if (::fcntl(fd, F_SETFL, 0) != 0) return Refuse(fd, errno);
    // Small files fit the kernel's default read-ahead; the advice only pays
    // (and costs a system call) for large ones.
    if (st.st_size > kSequentialAdviceFrom) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (size) *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

TFileStream::~TFileStream() { Close(); }

bool TFileStream::Open(const std::string& path)
{
    Close();
    fd_ = OpenRegularFileForReading(path, &size_);
    error_ = fd_ < 0 ? errno : 0;
    // Sized to the file, so a small file costs one read() and a small
    // allocation; the buffer itself comes with the first read.
    capacity_ = fd_ < 0 ? 0 : static_cast<size_t>(std::min<uint64_t>(size_, kReadAhead));
    if (fd_ >= 0 && size_ >= TReadAhead::kFrom) worker_.Begin(fd_);
    return fd_ >= 0;
}

void TFileStream::Close()
{
    // The worker may be reading the descriptor: it is let go first.
    worker_.End();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (ahead_) SecureWipe(ahead_.get(), capacity_);
    ahead_.reset();
    capacity_ = begin_ = end_ = 0;
    block_ = nullptr;
}

void TFileStream::AlignedDelete::operator()(uint8_t* p) const { ::operator delete[](p, kAheadAlignment); }

bool TFileStream::Refill()
{
    if (worker_.Active()) {
        size_t got = 0;
        if (worker_.Next(block_, got)) {
            begin_ = 0;
            end_ = got;
            return true;
        }
        // End of file or a failed read: the worker has let the file go at
        // the next byte to serve, and any later request reads it here.
        block_ = nullptr;
        begin_ = end_ = 0;
        return false;
    }
    return RefillOwnBuffer();
}

bool TFileStream::RefillOwnBuffer()
{
    if (!ahead_) ahead_.reset(static_cast<uint8_t*>(::operator new[](capacity_, kAheadAlignment)));
    for (;;) {
        const ssize_t got = ::read(fd_, ahead_.get(), capacity_);
        if (got > 0) {
            block_ = ahead_.get();
            begin_ = 0;
            end_ = static_cast<size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;  // end of file, or a failed read
    }
}

uint32_t TFileStream::ReadDirect(uint8_t* buffer, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, buffer + done, count - done);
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

uint32_t TFileStream::Read(void* buffer, uint32_t count)
{
    if (fd_ < 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (begin_ == end_) {
            // A request the buffer could not hold gains nothing from it
            // (unless the worker owns the file's offset).
            if (!worker_.Active() && count - done >= capacity_) return done + ReadDirect(out + done, count - done);
            if (!Refill()) break;  // end of file, or a failed read: deliver what we have
        }
        const size_t take = std::min<size_t>(end_ - begin_, count - done);
        std::memcpy(out + done, block_ + begin_, take);
        begin_ += take;
        done += static_cast<uint32_t>(take);
    }
    return done;
}

const uint8_t* TFileStream::ReadInPlace(uint32_t count, uint32_t& got)
{
    if (fd_ < 0 || count >= BlockCapacity()) return nullptr;
    if (begin_ == end_ && !Refill()) {
        static constexpr uint8_t kNothing = 0;
        got = 0;  // end of file, or a failed read: nothing to feed
        return &kNothing;
    }
    if (end_ - begin_ < count) return nullptr;  // the piece spans two refills
    const uint8_t* piece = block_ + begin_;
    begin_ += count;
    got = count;
    return piece;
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
