// Files read in place: a stretch of an open file mapped into memory, so a
// reader hashes the page cache's own pages instead of a copy read() makes.
// Where the system or file system refuses (and on Windows, whose readers
// keep read()), MapFileRange gives nullptr and the caller reads instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_handle.h"

namespace kelvash::platform {

// What a mapping's offset must be a multiple of.
size_t MapGranularity();

// length bytes of file from offset, read-only; nullptr when they cannot
// be mapped. The bytes past the file's end, should it shrink meanwhile,
// fault when read (SIGBUS): read them under digest/io/bus_guard.h.
// Its pages are entered up front, or (populate false) as they are first
// read, or by PopulateMapped.
const uint8_t* MapFileRange(FileHandle file, uint64_t offset, size_t length, bool populate = true);
void UnmapFileRange(const uint8_t* at, size_t length);

// The range will be read once, in order, starting soon: read it ahead and
// drop it behind.
void AdviseMappedSequential(const uint8_t* at, size_t length);

// Reads the range's pages in and enters them in the mapping, so reading
// them later costs no faults; false where the system cannot (then they
// come as they are read). Never faults itself: pages past a shrunk file's
// end are left out.
bool PopulateMapped(const uint8_t* at, size_t length);

}  // namespace kelvash::platform
