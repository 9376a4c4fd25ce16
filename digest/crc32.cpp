// Placeholder until the engine is written: a plain byte-at-a-time loop.
#include "digest/crc32.h"

#include <stdexcept>

namespace kelvash {

// Built at dynamic initialisation: each entry is n shifted right eight times, XORing 0xEDB88320
// whenever the bit shifted out was 1. For example, n = 0 stays 0.
const std::array<uint32_t, 256> Crc32Table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[n] = c;
    }
    return t;
}();

namespace {
uint32_t Portable(uint32_t crc, const uint8_t* p, size_t n)
{
    while (n--) crc = (crc >> 8) ^ Crc32Table[(crc ^ *p++) & 0xFF];
    return crc;
}
// The list holds only the portable entry.
const EngineVariant<Crc32Fn> kVariants[] = {{"portable", &Portable, &AlwaysRuns}};
}  // namespace

std::span<const EngineVariant<Crc32Fn>> Crc32Variants() { return kVariants; }
std::string_view Crc32ImplementationName() { return PickVariant(Crc32Variants()).name; }
// PickVariant is consulted on every call rather than once.
uint32_t Crc32Update(uint32_t crc, const void* b, size_t n) { return PickVariant(Crc32Variants()).fn(crc, static_cast<const uint8_t*>(b), n); }
// The 16-bit count limits one call to 65535 bytes.
uint32_t UpdateCrc32(uint32_t crc, const void* b, uint16_t n) { return Crc32Update(crc, b, n); }
uint32_t FileCrc32(const std::string&) { throw std::logic_error("FileCrc32 not built yet"); }

}  // namespace kelvash
