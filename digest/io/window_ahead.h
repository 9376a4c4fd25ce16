// The window of a mapped file after the one being read, its pages entered
// on a thread of its own meanwhile: entering them (MAP_POPULATE) took the
// reading thread a tenth of BLAKE3's time on two CPUs, with the other one
// idle while it did.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "platform/file_handle.h"

namespace kelvash {

class TWindowAhead {
public:
    TWindowAhead() = default;
    ~TWindowAhead() { Drop(); }
    TWindowAhead(const TWindowAhead&) = delete;
    TWindowAhead& operator=(const TWindowAhead&) = delete;

    // Maps length bytes of file at start and enters their pages on another
    // thread. Nothing happens where it cannot be mapped or no thread starts.
    void Begin(platform::FileHandle file, uint64_t start, size_t length);
    // The window begun at start, now the caller's to unmap (pages not yet
    // entered come as they are read); nullptr if none was begun there.
    const uint8_t* Take(uint64_t start, size_t length);
    // Stops entering pages and unmaps a window not taken.
    void Drop();

private:
    // Ends the thread: it stops after the slice it is entering.
    void Stop();

    std::thread thread_;
    std::atomic<bool> stop_{false};
    const uint8_t* map_ = nullptr;
    uint64_t start_ = 0;
    size_t length_ = 0;
};

}  // namespace kelvash
