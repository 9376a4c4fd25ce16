#include "digest/io/window_ahead.h"

#include <algorithm>
#include <system_error>

#include "platform/file_map.h"

namespace kelvash {
namespace {
// Entered a slice at a time, so a stop (the file closed early, its reading
// stopped) waits for no more than one slice of a slow disk.
constexpr size_t kSlice = size_t{2} << 20;
}  // namespace

void TWindowAhead::Begin(platform::FileHandle file, uint64_t start, size_t length)
{
    Drop();
    map_ = platform::MapFileRange(file, start, length, false);
    if (!map_) return;
    start_ = start;
    length_ = length;
    stop_ = false;
    try {
        thread_ = std::thread([this, at = map_, length] {
            for (size_t done = 0; done < length && !stop_.load(std::memory_order_relaxed); done += kSlice)
                if (!platform::PopulateMapped(at + done, std::min(kSlice, length - done))) break;
        });
    } catch (const std::system_error&) {
        // The pages come as they are read.
    }
}

void TWindowAhead::Stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

const uint8_t* TWindowAhead::Take(uint64_t start, size_t length)
{
    if (!map_ || start != start_ || length != length_) return nullptr;
    Stop();
    const uint8_t* taken = map_;
    map_ = nullptr;
    return taken;
}

void TWindowAhead::Drop()
{
    Stop();
    platform::UnmapFileRange(map_, length_);
    map_ = nullptr;
}

}  // namespace kelvash
