// FileCrc32: the whole file through the register, a large one mapped a
// window at a time and hashed from the page cache's own pages, any other
// read in blocks into the reading thread's buffer; the holes of a sparse file through the register
// without reading them; a large file, where the process may use two CPUs,
// in two halves at once, the second on a thread of its own as far as the
// page cache holds it, the registers combined at the end.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "digest/crc32.h"
#include "digest/io/crc32_file.h"
#include "digest/io/file_holes.h"
#include "digest/io/file_stream.h"
#include "digest/io/io_error.h"
#include "digest/io/open_file.h"
#include "digest/io/usable_cpus.h"
#include "platform/file_map.h"
#include "platform/mapped_reads.h"

namespace kelvash {

namespace {

// A read buffer of kCrcBufferSize bytes on a cache line, lent to one
// reader while it reads (several files may be digested at once, a large
// one by two threads) and kept for the next when it is done, so there are
// as many as readers ever ran at once. Not a thread_local: mingw-w64 runs
// a thread's thread_local destructors after it has freed their storage.
class CrcBuffer {
public:
    CrcBuffer()
    {
        Spares& spares = TheSpares();
        {
            const std::lock_guard lock(spares.mutex);
            if (!spares.buffers.empty()) {
                buffer_ = std::move(spares.buffers.back());
                spares.buffers.pop_back();
            }
        }
        if (!buffer_) buffer_.reset(static_cast<uint8_t*>(::operator new[](kCrcBufferSize, kAlignment)));
    }
    ~CrcBuffer()
    {
        Spares& spares = TheSpares();
        const std::lock_guard lock(spares.mutex);
        try {
            spares.buffers.push_back(std::move(buffer_));
        } catch (const std::bad_alloc&) {
            // Not kept: freed with the lease.
        }
    }
    CrcBuffer(const CrcBuffer&) = delete;
    CrcBuffer& operator=(const CrcBuffer&) = delete;

    uint8_t* get() const { return buffer_.get(); }

private:
    static constexpr std::align_val_t kAlignment{64};
    struct Free {
        void operator()(uint8_t* p) const { ::operator delete[](p, kAlignment); }
    };
    using Buffer = std::unique_ptr<uint8_t[], Free>;
    struct Spares {
        std::mutex mutex;
        std::vector<Buffer> buffers;
    };
    static Spares& TheSpares()
    {
        static Spares spares;
        return spares;
    }

    Buffer buffer_;
};

[[noreturn]] void ThrowError(int err) { throw EInOutError::FromErrno(err); }
[[noreturn]] void ThrowLastError() { ThrowError(platform::LastFileError()); }

class FileDescriptor {
public:
    explicit FileDescriptor(platform::FileHandle fd) : fd_(fd) {}
    ~FileDescriptor() { platform::CloseFile(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    platform::FileHandle get() const { return fd_; }

private:
    platform::FileHandle fd_;
};

// A stretch of the file through a register of its own.
struct Run {
    uint32_t crc = 0xFFFFFFFFu;
    uint64_t length = 0;  // bytes read
    int error = 0;        // errno of a failed read
};

// The bytes from offset on, read with pread into buffer (kCrcBufferSize
// bytes), up to limit bytes or the first empty read, through a register
// that starts at start.
Run CrcFrom(platform::FileHandle fd, uint64_t offset, uint64_t limit, uint8_t* buffer, TReadControl* control,
            uint32_t start = 0xFFFFFFFFu)
{
    Run run;
    run.crc = start;
    while (run.length < limit) {
        if (StopAsked(control)) {
            run.error = platform::CancelledError();
            break;
        }
        const size_t ask = static_cast<size_t>(std::min<uint64_t>(kCrcBufferSize, limit - run.length));
        const int64_t got = platform::ReadFileAt(fd, buffer, ask, offset + run.length);
        if (got > 0) {
            CountRead(control, static_cast<size_t>(got));
            run.crc = Crc32Update(run.crc, buffer, static_cast<size_t>(got));
            run.length += static_cast<uint64_t>(got);
        } else if (got == 0) {
            break;
        } else {
            run.error = platform::LastFileError();
            break;
        }
    }
    return run;
}

// The bytes from offset up to limit, no further than size (the size at the
// open), through mapped windows as the hash components' stream reads them
// (TFileStream::kMapWindow at a time, read ahead and dropped behind by the
// system): the register runs over the page cache's own pages, no copy. It
// stops where a window cannot be mapped; a file cut short under it faults
// in the window, which ends the run with kFileShrankError.
Run MappedCrcFrom(platform::FileHandle fd, uint64_t offset, uint64_t limit, uint64_t size, TReadControl* control,
                  uint32_t start)
{
    Run run;
    run.crc = start;
    if (offset >= size) return run;
    const uint64_t end = offset + std::min(limit, size - offset);
    // Kept in memory, not registers: read again after a fault jumps out.
    const uint8_t* volatile window = nullptr;
    volatile size_t windowLength = 0;
    const bool whole = platform::GuardMappedReads([&] {
        while (offset + run.length < end) {
            if (StopAsked(control)) {
                run.error = platform::CancelledError();
                return;
            }
            const uint64_t at = offset + run.length;
            const size_t length = static_cast<size_t>(std::min<uint64_t>(TFileStream::kMapWindow, end - at));
            const uint8_t* bytes = platform::MapFileRange(fd, at, length);
            if (!bytes) return;
            window = bytes;
            windowLength = length;
            platform::AdviseMappedSequential(bytes, length);
            platform::SetMappedWindow(bytes, length);
            CountRead(control, length);
            run.crc = Crc32Update(run.crc, bytes, length);
            run.length += length;
            platform::SetMappedWindow(nullptr, 0);
            platform::UnmapFileRange(bytes, length);
            window = nullptr;
        }
    });
    if (!whole) {
        platform::SetMappedWindow(nullptr, 0);
        platform::UnmapFileRange(window, windowLength);
        run.error = kFileShrankError;
    }
    return run;
}

// Whether a file of size bytes is mapped: as large as the components'
// stream maps, and no other mapped window on this thread (its faults are
// told apart by it).
bool MapsFile(uint64_t size) { return size >= TFileStream::kMapFrom && !platform::HasMappedWindow(); }

// The bytes from offset up to limit through a register that starts at
// start: mapped as far as the size at the open where the file is mapped,
// then (past it, or where the mapping was refused) read with pread.
Run CrcInOrder(platform::FileHandle fd, uint64_t offset, uint64_t limit, uint64_t size, uint8_t* buffer,
               TReadControl* control, uint32_t start = 0xFFFFFFFFu)
{
    Run mapped;
    mapped.crc = start;
    if (MapsFile(size)) {
        mapped = MappedCrcFrom(fd, offset, limit, size, control, start);
        if (mapped.error != 0 || mapped.length == limit) return mapped;
    }
    Run rest = CrcFrom(fd, offset + mapped.length, limit - mapped.length, buffer, control, mapped.crc);
    rest.length += mapped.length;
    return rest;
}

// The second half as far as the page cache holds it (RWF_NOWAIT): a disk is
// never read at two places at once, the first read that would wait ends
// the stretch, and whoever reads on from there meets any error itself (a
// stop too).
Run CachedFrom(platform::FileHandle fd, uint64_t offset, uint8_t* buffer, TReadControl* control, bool& reachedEnd)
{
    Run run;
    for (;;) {
        if (StopAsked(control)) return run;
        const int64_t got = platform::ReadCachedAt(fd, buffer, kCrcBufferSize, offset + run.length);
        if (got > 0) {
            CountRead(control, static_cast<size_t>(got));
            run.crc = Crc32Update(run.crc, buffer, static_cast<size_t>(got));
            run.length += static_cast<uint64_t>(got);
        } else if (got == 0) {
            reachedEnd = true;
            return run;
        } else {
            return run;
        }
    }
}

// Both halves at once; false when no second thread could be started (the
// caller then reads the file in one piece).
bool SplitFileCrc32(platform::FileHandle fd, uint64_t size, TReadControl* control, uint32_t& result)
{
    // The first half ends on a whole block, so its reads are all full.
    const uint64_t half = (size / 2 + kCrcBufferSize - 1) / kCrcBufferSize * kCrcBufferSize;
    Run second;
    bool secondReachedEnd = false;
    // Both buffers before the thread: a failed allocation then leaves no
    // thread running.
    const CrcBuffer buffer;
    const CrcBuffer secondBuffer;
    std::thread worker;
    try {
        worker = std::thread(
            [&] { second = CachedFrom(fd, half, secondBuffer.get(), control, secondReachedEnd); });
    } catch (const std::system_error&) {
        return false;
    }
    const Run first = CrcInOrder(fd, 0, half, size, buffer.get(), control);
    worker.join();
    if (first.error != 0) ThrowError(first.error);
    // Shorter than when it was measured: the file ends inside the first
    // half, as a reader from the start would have found.
    if (first.length < half) {
        result = ~first.crc;
        return true;
    }
    result = Crc32Combine(~first.crc, ~second.crc, second.length);
    if (!secondReachedEnd) {
        // What the cache did not hold, read on from where the second half
        // stopped, in order, through the joined register.
        const Run rest =
            CrcInOrder(fd, half + second.length, UINT64_MAX - (half + second.length), size, buffer.get(), control, ~result);
        if (rest.error != 0) ThrowError(rest.error);
        result = ~rest.crc;
    }
    return true;
}

// A sparse file from the start to the end of its data: the data read in
// blocks, each hole run through the register as zeros (Crc32UpdateZeros),
// which costs no read and no page of the cache.
uint32_t SparseFileCrc32(platform::FileHandle fd, uint8_t* buffer, TReadControl* control)
{
    uint32_t crc = 0xFFFFFFFFu;
    uint64_t offset = 0;
    for (;;) {
        FileStretch stretch;
        if (!StretchAt(fd, offset, stretch)) {
            // Where the file system cannot tell (or at the end it knows),
            // the rest is read as it comes.
            const Run rest = CrcFrom(fd, offset, UINT64_MAX, buffer, control, crc);
            if (rest.error != 0) ThrowError(rest.error);
            return ~rest.crc;
        }
        const uint64_t length = stretch.end - offset;
        if (stretch.hole) {
            if (StopAsked(control)) ThrowError(platform::CancelledError());
            crc = Crc32UpdateZeros(crc, length);
            CountRead(control, length);
        } else {
            const Run data = CrcFrom(fd, offset, length, buffer, control, crc);
            if (data.error != 0) ThrowError(data.error);
            crc = data.crc;
            // Cut short since it was looked at: the end is found as a
            // reader from the start would have found it.
            if (data.length < length) return ~crc;
        }
        offset = stretch.end;
    }
}

}  // namespace

uint32_t FileCrc32(const std::string& path, TReadControl* control, TOpenedFileGate* gate)
{
    uint64_t size = 0;
    bool sparse = false;
    uint64_t device = 0;
    const platform::FileHandle fd = OpenRegularFileForReading(path, &size, &sparse, &device);
    if (fd == platform::kNoFile) ThrowLastError();
    const FileDescriptor file(fd);
    if (gate && !gate->Opened(fd, size, device)) ThrowError(platform::CancelledError());

    if (sparse) {
        const CrcBuffer buffer;
        return SparseFileCrc32(file.get(), buffer.get(), control);
    }
    // Held to one CPU, a second thread would only take turns with this one;
    // where only cached bytes cannot be told apart (Windows), in order on
    // one thread: never at two places of a disk.
    uint32_t split = 0;
    if (size >= kCrcSplitFrom && UsableCpus() > 1 && platform::CanReadCachedOnly() &&
        SplitFileCrc32(file.get(), size, control, split))
        return split;
    const CrcBuffer buffer;
    const Run whole = CrcInOrder(file.get(), 0, UINT64_MAX, size, buffer.get(), control);
    if (whole.error != 0) ThrowError(whole.error);
    return ~whole.crc;
}

}  // namespace kelvash
