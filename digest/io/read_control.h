// What a reader checks and reports block by block for someone on another
// thread: a stop that ends the file being read (the read then fails with
// ECANCELED, like any other failed read), and the bytes read so far.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/file_handle.h"

namespace kelvash {

struct TReadControl {
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> bytesRead{0};

    bool Stopped() const { return stop.load(std::memory_order_relaxed); }
    void Count(size_t bytes) { bytesRead.fetch_add(bytes, std::memory_order_relaxed); }
};

// Asked by a reader right after it opened a file and before its first read,
// with the file's size and device as the open found them: where files must
// wait for their turn (a rotating disk read for one file at a time), they
// wait here. False ends the file unread, as a stop does.
class TOpenedFileGate {
public:
    virtual ~TOpenedFileGate() = default;
    virtual bool Opened(platform::FileHandle file, uint64_t size, uint64_t device) = 0;
};

// Checks and counts through a control that may be absent.
inline bool StopAsked(const TReadControl* control) { return control && control->Stopped(); }
inline void CountRead(TReadControl* control, size_t bytes)
{
    if (control) control->Count(bytes);
}

}  // namespace kelvash
