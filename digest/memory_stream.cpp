/*
 * Serves each Read by copying from the span at the current position, and counts every call, even
 * at the end.
 */
#include "digest/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace kelvash {

uint32_t TMemoryStream::Read(void* buffer, uint32_t count)
{
    ++reads_;
    const size_t n = std::min<size_t>(count, data_.size() - pos_);
    if (n) std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<uint32_t>(n);
}

}  // namespace kelvash
