// Compression of several messages at once, one message per lane of a
// vector register. A kernel compresses `count` blocks of every lane whose
// bit is set in `active`; the other lanes' chaining words stay as they are
// and their block pointers are never read. active must not be 0.
//
// chains is word-major: word w of lane l at chains[w * lanes + l], so that
// one vector load takes word w of every lane. blocks holds one pointer per
// lane, to `count` consecutive blocks of that lane's message.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvash::lanes {

using LaneCompress32 = void (*)(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
using LaneCompress64 = void (*)(uint64_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);

#if defined(__x86_64__)
// AVX-512 (F, BW, VL): 16 lanes of 32-bit words, 8 of 64-bit words.
void Md5LanesAvx512(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Ripemd128LanesAvx512(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Ripemd160LanesAvx512(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Sha1LanesAvx512(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Sha256LanesAvx512(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Sha512LanesAvx512(uint64_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);

// AVX2: 8 lanes of 32-bit words, 4 of 64-bit words.
void Md5LanesAvx2(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Ripemd128LanesAvx2(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Ripemd160LanesAvx2(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Sha1LanesAvx2(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Sha256LanesAvx2(uint32_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
void Sha512LanesAvx2(uint64_t* chains, const uint8_t* const* blocks, uint32_t active, size_t count);
#endif

}  // namespace kelvash::lanes
