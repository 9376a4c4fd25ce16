/*
 * Adapts platform::FindStretch to a FileStretch, and writes the stretch only when the lookup
 * succeeds.
 */
#include "digest/io/file_holes.h"

namespace kelvash {

bool StretchAt(platform::FileHandle fd, uint64_t offset, FileStretch& stretch)
{
    bool hole = false;
    uint64_t end = 0;
    // On failure the caller's stretch keeps whatever it held before.
    if (!platform::FindStretch(fd, offset, hole, end)) return false;
    stretch = {hole, end};
    return true;
}

}  // namespace kelvash
