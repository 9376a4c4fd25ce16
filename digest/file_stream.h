// Streams for UpdateStream: a file opened for reading, and bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "digest/hash_component.h"
#include "digest/read_ahead.h"

namespace kelvash {

// Opens an existing regular file read-only. Anything else (a folder, FIFO,
// socket or device) is refused without being read, so a FIFO can never
// block the program. Linux has no share modes: other programs may keep the
// file open, also for writing.
class TFileStream final : public TStream {
public:
    TFileStream() = default;
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // False when the file cannot be opened; LastError() then holds the errno
    // (EISDIR for a folder, ENXIO for another kind of file).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int LastError() const { return error_; }
    // The size the file had when it was opened.
    uint64_t Size() const { return size_; }

    // Serves the caller's pieces from larger reads of the file, so a file
    // costs a few read() calls instead of one per 8192-byte piece. A file of
    // TReadAhead::kFrom bytes or more is read on the worker thread while the
    // caller digests the block before.
    uint32_t Read(void* buffer, uint32_t count) override;
    // Lends a piece straight from the read-ahead buffer when it holds the
    // whole piece (nearly always), saving the copy into the caller's buffer.
    const uint8_t* ReadInPlace(uint32_t count, uint32_t& got) override;

    // Largest read() made into the stream's own buffer.
    static constexpr size_t kReadAhead = 1024 * 1024;

private:
    bool Refill();
    bool RefillOwnBuffer();
    // The most one refill can hold.
    size_t BlockCapacity() const { return worker_.Active() ? TReadAhead::kBlock : capacity_; }
    // Reads straight into buffer until count bytes, end of file or error.
    uint32_t ReadDirect(uint8_t* buffer, uint32_t count);

    int fd_ = -1;
    int error_ = 0;
    uint64_t size_ = 0;
    // File bytes read ahead of the caller, block_[begin_, end_) not yet
    // served. block_ is a block of the worker's while it reads the file,
    // else ahead_, which is wiped on Close like every buffer that held
    // message bytes (the worker wipes its own).
    TReadAhead worker_;
    const uint8_t* block_ = nullptr;
    struct AlignedDelete {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], AlignedDelete> ahead_;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t end_ = 0;
};

class TMemoryStream final : public TStream {
public:
    explicit TMemoryStream(std::span<const uint8_t> data) : data_(data) {}
    uint32_t Read(void* buffer, uint32_t count) override;
    // How many Read calls were made (tests check the read pattern).
    uint64_t Reads() const { return reads_; }
    size_t Position() const { return pos_; }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    uint64_t reads_ = 0;
};

// Opens path like TFileStream::Open but returns the descriptor (or -1 with
// errno set); used by the CRC-32 reader as well.
int OpenRegularFileForReading(const std::string& path, uint64_t* size);

}  // namespace kelvash
