#include "platform/mapped_reads.h"

#include <cstdlib>

namespace kelvash::platform {

// Nothing is mapped on Windows (file_map.h).
void SetMappedWindow(const uint8_t*, size_t) {}

bool HasMappedWindow() { return false; }

void GetMappedWindow(const uint8_t*& at, size_t& length)
{
    at = nullptr;
    length = 0;
}

// No guard ever fails here, so no reads are cut.
void CutMappedReads() { std::abort(); }

}  // namespace kelvash::platform
