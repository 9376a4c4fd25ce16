// The register-update kernels behind Crc32Variants(). All take and return
// the bare register (no initial value, no complement).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#define KELVASH_CRC32_CLMUL 1
#else
#define KELVASH_CRC32_CLMUL 0
#endif

namespace kelvash {

// Slicing-by-16 over the stored table; runs anywhere.
uint32_t Crc32Portable(uint32_t crc, const uint8_t* data, size_t length);

#if KELVASH_CRC32_CLMUL
// Folding with carry-less multiplication: 128-bit lanes (PCLMULQDQ, SSE4.1)
// and 512-bit lanes (VPCLMULQDQ, AVX-512).
uint32_t Crc32Pclmul(uint32_t crc, const uint8_t* data, size_t length);
uint32_t Crc32Vpclmul(uint32_t crc, const uint8_t* data, size_t length);
#endif

}  // namespace kelvash
