// The holes of a sparse file (a virtual machine's disk image, a database):
// stretches the file system stores no blocks for, which read as zeros. The
// readers skip them instead of having the kernel fill page after page of
// the cache with zeros and copy them out.
#pragma once

#include <cstdint>

#include "platform/file_handle.h"

namespace kelvash {

// What lies from an offset on: data or a hole, and where it ends.
struct FileStretch {
    bool hole = false;
    uint64_t end = 0;  // the first byte past the stretch
};

// The stretch that starts at offset (SEEK_HOLE / SEEK_DATA; the file offset
// moves, so the readers use pread). False when the file system cannot tell
// or offset is at or past the end it knows: the caller then just reads,
// and a read finds the end, any bytes appended since, or the error.
bool StretchAt(platform::FileHandle fd, uint64_t offset, FileStretch& stretch);

}  // namespace kelvash
