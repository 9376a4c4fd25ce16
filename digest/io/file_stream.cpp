#include "digest/io/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

#include "digest/io/open_file.h"
#include "digest/wipe.h"

namespace kelvash {

namespace {
// The kernel copies into a buffer that starts on a cache line measurably
// faster than into one that malloc merely aligns to 16 bytes.
constexpr std::align_val_t kAheadAlignment{64};
}  // namespace

TFileStream::~TFileStream() { Close(); }

bool TFileStream::Open(const std::string& path, TReadControl* control)
{
    Close();
    atEnd_ = false;
    control_ = control;
    fd_ = OpenRegularFileForReading(path, &size_);
    error_ = fd_ < 0 ? errno : 0;
    // Sized to the file, so a small file costs one read() and a small
    // allocation; the buffer itself comes with the first read. A file whose
    // size reads 0 gets none: its pieces are read straight into the caller's.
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

bool TFileStream::Ended(int err)
{
    if (err != 0 && error_ == 0) error_ = err;
    atEnd_ = true;
    return false;
}

bool TFileStream::Refill()
{
    if (StopAsked(control_)) return Ended(ECANCELED);
    if (worker_.Active()) {
        size_t got = 0;
        if (worker_.Next(block_, got)) {
            CountRead(control_, got);
            begin_ = 0;
            end_ = got;
            atEnd_ = false;
            return true;
        }
        // The end or a failed read: the worker has let the file go at the
        // next byte to serve, and any later request reads it here.
        block_ = nullptr;
        begin_ = end_ = 0;
        return Ended(worker_.Error());
    }
    return RefillOwnBuffer();
}

bool TFileStream::RefillOwnBuffer()
{
    if (!ahead_) ahead_.reset(static_cast<uint8_t*>(::operator new[](capacity_, kAheadAlignment)));
    for (;;) {
        const ssize_t got = ::read(fd_, ahead_.get(), capacity_);
        if (got > 0) {
            CountRead(control_, static_cast<size_t>(got));
            block_ = ahead_.get();
            begin_ = 0;
            end_ = static_cast<size_t>(got);
            atEnd_ = false;
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return Ended(got < 0 ? errno : 0);
    }
}

uint32_t TFileStream::ReadDirect(uint8_t* buffer, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        if (StopAsked(control_)) {
            Ended(ECANCELED);
            break;
        }
        const ssize_t got = ::read(fd_, buffer + done, count - done);
        if (got > 0) {
            CountRead(control_, static_cast<size_t>(got));
            done += static_cast<uint32_t>(got);
            atEnd_ = false;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            Ended(got < 0 ? errno : 0);
            break;
        }
    }
    return done;
}

uint32_t TFileStream::Read(void* buffer, uint32_t count)
{
    if (fd_ < 0 || error_ != 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (begin_ == end_) {
            // A request the buffer could not hold gains nothing from it
            // (unless the worker owns the file's offset).
            if (!worker_.Active() && count - done >= capacity_) return done + ReadDirect(out + done, count - done);
            if (!Refill()) break;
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
    if (error_ != 0 || (begin_ == end_ && !Refill())) {
        static constexpr uint8_t kNothing = 0;
        got = 0;  // the end, or a failed read: nothing to feed
        return &kNothing;
    }
    if (end_ - begin_ < count) return nullptr;  // the piece spans two refills
    const uint8_t* piece = block_ + begin_;
    begin_ += count;
    got = count;
    return piece;
}

}  // namespace kelvash
