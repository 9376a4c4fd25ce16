#include "digest/io/file_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "digest/io/file_holes.h"
#include "digest/io/open_file.h"
#include "digest/io/usable_cpus.h"
#include "digest/wipe.h"
#include "platform/file_map.h"
#include "platform/mapped_reads.h"

namespace kelvash {

namespace {
// The kernel copies into a buffer that starts on a cache line measurably
// faster than into one that malloc merely aligns to 16 bytes.
constexpr std::align_val_t kAheadAlignment{64};

// What a hole is served from.
alignas(64) const uint8_t kZeros[TFileStream::kReadAhead] = {};
}  // namespace

TFileStream::~TFileStream() { Close(); }

bool TFileStream::Open(const std::string& path, int engine, TReadControl* control, TOpenedFileGate* gate)
{
    Close();
    atEnd_ = false;
    control_ = control;
    offset_ = dataEnd_ = holeLeft_ = 0;
    uint64_t device = 0;
    fd_ = OpenRegularFileForReading(path, &size_, &sparse_, &device);
    error_ = fd_ == platform::kNoFile ? platform::LastFileError() : 0;
    if (fd_ != platform::kNoFile && gate && !gate->Opened(fd_, size_, device)) {
        // Let go before its turn: read as a stopped file.
        Ended(platform::CancelledError());
        return true;
    }
    // Sized to the file, so a small file costs one read() and a small
    // allocation; the buffer itself comes with the first read. A file whose
    // size reads 0 gets none: its pieces are read straight into the caller's.
    capacity_ = fd_ == platform::kNoFile ? 0 : static_cast<size_t>(std::min<uint64_t>(size_, kReadAhead));
    // One mapped window a thread: its faults are told apart by it. A
    // sparse file's holes are served as zeros without reading.
    mapping_ = mayMap_ && fd_ != platform::kNoFile && engine >= 0 && !sparse_ && size_ >= kMapFrom &&
               !platform::HasMappedWindow();
    // A sparse file's holes cost no reading, so the helper has nothing to
    // hide there.
    if (fd_ != platform::kNoFile && !sparse_ && !mapping_) way_.Begin(engine, size_);
    return fd_ != platform::kNoFile;
}

void TFileStream::Close()
{
    // The helper may be reading the descriptor: it is let go first.
    worker_.End();
    way_.End();
    Unmap();
    windowAhead_.Drop();
    mapping_ = false;
    platform::CloseFile(fd_);
    fd_ = platform::kNoFile;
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

void TFileStream::Fail(int err)
{
    begin_ = end_ = 0;
    Ended(err);
}

void TFileStream::Unmap()
{
    if (!map_) return;
    platform::SetMappedWindow(nullptr, 0);
    platform::UnmapFileRange(map_, mapLength_);
    map_ = nullptr;
    mapLength_ = 0;
    block_ = nullptr;
}

bool TFileStream::RefillFromMap()
{
    Unmap();
    if (offset_ >= size_) return false;
    const uint64_t granularity = platform::MapGranularity();
    const uint64_t start = offset_ / granularity * granularity;
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kMapWindow, size_ - start));
    map_ = windowAhead_.Take(start, length);
    if (!map_) map_ = platform::MapFileRange(fd_, start, length);
    if (!map_) return false;
    mapLength_ = length;
    if (const uint64_t after = start + length; after < size_ && UsableCpus() > 1)
        windowAhead_.Begin(fd_, after, static_cast<size_t>(std::min<uint64_t>(kMapWindow, size_ - after)));
    platform::AdviseMappedSequential(map_, length);
    platform::SetMappedWindow(map_, length);
    block_ = map_;
    begin_ = static_cast<size_t>(offset_ - start);
    end_ = length;
    CountRead(control_, end_ - begin_);
    offset_ = start + length;
    atEnd_ = false;
    return true;
}

bool TFileStream::UseHelper(bool on)
{
    if (on == worker_.Active()) return true;
    if (!on) {
        // Blocks the helper read beyond offset_ are dropped; reading goes on
        // from offset_ here.
        worker_.End();
        return true;
    }
    return platform::SeekFile(fd_, offset_) && worker_.Begin(fd_);
}

bool TFileStream::Refill()
{
    if (StopAsked(control_)) return Ended(platform::CancelledError());
    if (mapping_) {
        if (RefillFromMap()) return true;
        // Past the size at the open (bytes appended since), or the system
        // refused the mapping: read from here on.
        Unmap();
        windowAhead_.Drop();
        mapping_ = false;
    }
    // One block at a time: the way to get it, then the block.
    const bool helper = way_.Next(offset_) == ReadWay::Helper;
    if (helper && UseHelper(true)) return RefillFromHelper();
    UseHelper(false);
    return RefillOwnBlock();
}

bool TFileStream::RefillFromHelper()
{
    size_t got = 0;
    if (worker_.Next(block_, got)) {
        CountRead(control_, got);
        begin_ = 0;
        end_ = got;
        offset_ += got;
        atEnd_ = false;
        return true;
    }
    // The end or a failed read: the helper has let the file go, and any
    // later request reads it here from offset_.
    block_ = nullptr;
    begin_ = end_ = 0;
    return Ended(worker_.Error());
}

size_t TFileStream::DataAhead(size_t count)
{
    holeLeft_ = 0;
    if (!sparse_) return count;
    if (offset_ >= dataEnd_) {
        // Past the end the file system knows, or where it cannot tell: a
        // plain read finds the end, bytes appended since, or the error.
        FileStretch stretch;
        if (!StretchAt(fd_, offset_, stretch)) return count;
        if (stretch.hole) {
            holeLeft_ = stretch.end - offset_;
            return 0;
        }
        dataEnd_ = stretch.end;
    }
    return static_cast<size_t>(std::min<uint64_t>(count, dataEnd_ - offset_));
}

bool TFileStream::RefillOwnBlock()
{
    const size_t ask = DataAhead(capacity_);
    if (holeLeft_ > 0) {
        block_ = kZeros;
        begin_ = 0;
        end_ = static_cast<size_t>(std::min<uint64_t>(holeLeft_, sizeof kZeros));
        offset_ += end_;
        CountRead(control_, end_);
        atEnd_ = false;
        return true;
    }
    if (!ahead_) ahead_.reset(static_cast<uint8_t*>(::operator new[](capacity_, kAheadAlignment)));
    const int64_t got = platform::ReadFileAt(fd_, ahead_.get(), ask, offset_);
    if (got <= 0) return Ended(got < 0 ? platform::LastFileError() : 0);
    CountRead(control_, static_cast<size_t>(got));
    block_ = ahead_.get();
    begin_ = 0;
    end_ = static_cast<size_t>(got);
    offset_ += end_;
    atEnd_ = false;
    return true;
}

uint32_t TFileStream::ReadDirect(uint8_t* buffer, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        if (StopAsked(control_)) {
            Ended(platform::CancelledError());
            break;
        }
        const size_t ask = DataAhead(count - done);
        if (holeLeft_ > 0) {
            const size_t zeros = static_cast<size_t>(std::min<uint64_t>(holeLeft_, count - done));
            std::memset(buffer + done, 0, zeros);
            CountRead(control_, zeros);
            done += static_cast<uint32_t>(zeros);
            offset_ += zeros;
            continue;
        }
        const int64_t got = platform::ReadFileAt(fd_, buffer + done, ask, offset_);
        if (got > 0) {
            CountRead(control_, static_cast<size_t>(got));
            done += static_cast<uint32_t>(got);
            offset_ += static_cast<uint64_t>(got);
            atEnd_ = false;
        } else {
            Ended(got < 0 ? platform::LastFileError() : 0);
            break;
        }
    }
    return done;
}

uint32_t TFileStream::Read(void* buffer, uint32_t count)
{
    if (fd_ == platform::kNoFile || error_ != 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (begin_ == end_) {
            // A request the buffer could not hold gains nothing from it
            // (unless the helper owns the file's offset).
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
    if (fd_ == platform::kNoFile || (mapping_ ? count > kMapWindow : count >= BlockCapacity())) return nullptr;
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
