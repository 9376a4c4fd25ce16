#include "platform/file_map.h"

namespace kelvash::platform {

// Windows reads with ReadFile: a view of a file cut short raises an
// exception there, which the readers have no guard for.
size_t MapGranularity() { return 65536; }

const uint8_t* MapFileRange(FileHandle, uint64_t, size_t, bool) { return nullptr; }

void UnmapFileRange(const uint8_t*, size_t) {}

void AdviseMappedSequential(const uint8_t*, size_t) {}

bool PopulateMapped(const uint8_t*, size_t) { return false; }

}  // namespace kelvash::platform
