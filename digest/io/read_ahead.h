// Reading a large file on a second thread while the caller digests what was
// already read, so a file costs the longer of reading and hashing instead of
// their sum, where handing the bytes to the hashing core is cheap enough
// (TFileStream uses it only where read_way.h measured it faster). One
// worker thread, started on first use and kept for the life of the
// process, serves one file at a time; a second reader that finds it busy is
// told so and reads the file itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_handle.h"

namespace kelvash {

class TReadAhead {
public:
    // Files from this size on may be worth the hand-over between threads
    // (where it was cheap, SHA-256 measured 12 % faster at 4 MiB, 6 % at
    // 2 MiB, slower at 1 MiB); smaller ones are read on the caller's thread.
    static constexpr uint64_t kFrom = uint64_t{4} << 20;
    // The most one read() asks for, and the number of blocks in the ring:
    // the caller holds one while the worker fills the other. 1 MiB reads
    // from the page cache beat smaller ones; a third block or blocks of
    // 256 or 512 KiB measured no faster.
    static constexpr size_t kBlock = size_t{1} << 20;
    static constexpr size_t kBlocks = 2;

    TReadAhead() = default;
    ~TReadAhead() { End(); }
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // Starts reading fd (not owned; it must stay open until End) from its
    // current offset. False when the worker serves another reader or no
    // thread could be started: the caller then reads fd itself.
    bool Begin(platform::FileHandle fd);
    bool Active() const { return active_; }

    // The next block of the file, valid until the next call. False at the
    // end of the file or on a failed read (Error() is then its errno); the
    // file offset is then just after the last byte handed out, so the caller
    // may go on reading fd itself.
    bool Next(const uint8_t*& data, size_t& size);
    int Error() const { return error_; }

    // Waits for a read in flight, wipes the blocks and frees the worker for
    // the next reader. Safe to call at any time, also when not active.
    void End();

private:
    bool active_ = false;
    bool holding_ = false;  // a block is lent to the caller
    int error_ = 0;
};

}  // namespace kelvash
