#include "platform/mapped_reads.h"

namespace kelvash::platform {

// Nothing is mapped on Windows (file_map.h).
void SetMappedWindow(const uint8_t*, size_t) {}

bool HasMappedWindow() { return false; }

}  // namespace kelvash::platform
