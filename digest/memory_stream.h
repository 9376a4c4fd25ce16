// A stream for UpdateStream over bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "digest/hash_component.h"

namespace kelvash {

class TMemoryStream final : public TStream {
public:
    explicit TMemoryStream(std::span<const uint8_t> data) : data_(data) {}
    uint32_t Read(void* buffer, uint32_t count) override;
    // How many Read calls were made (tests check the read pattern).
    uint64_t Reads() const { return reads_; }
    size_t Position() const { return pos_; }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    uint64_t reads_ = 0;
};

}  // namespace kelvash
