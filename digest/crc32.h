// CRC-32 of ISO 3309 / ITU-T V.42 (reflected, polynomial 0x04C11DB7):
// the stored table, the register update and the whole-file reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "digest/engine_variants.h"

namespace kelvash {

// Entry n is n run through eight steps of the reflected polynomial 0xEDB88320.
extern const std::array<uint32_t, 256> Crc32Table;

// Runs count bytes of buffer through the register. No initial value and no
// final complement are applied here.
uint32_t UpdateCrc32(uint32_t crc, const void* buffer, uint16_t count);

// The same update over any length (what UpdateCrc32 and FileCrc32 run on).
uint32_t Crc32Update(uint32_t crc, const void* buffer, size_t length);

// CRC-32 of the whole file: register 0xFFFFFFFF, every byte, complemented.
// Throws EInOutError when the file cannot be opened or read; a path that is
// not a regular file is refused without being read.
uint32_t FileCrc32(const std::string& path);

// The CRC-32 of A followed by B, from the CRC-32 of A, the CRC-32 of B and
// the length of B (both complemented CRCs, as FileCrc32 gives them).
uint32_t Crc32Combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB);

// The register-update variants, portable first.
using Crc32Fn = uint32_t (*)(uint32_t crc, const uint8_t* data, size_t length);
std::span<const EngineVariant<Crc32Fn>> Crc32Variants();
std::string_view Crc32ImplementationName();

// Size of CrcBuffer, the most FileCrc32 reads at a time. Reads of 1 MiB
// from the page cache measured 10-15 % faster than reads of 32 KiB, which
// left the register update too little time to keep up.
inline constexpr size_t kCrcBufferSize = size_t{1} << 20;

// Files from this size on are read in two halves at once, the second on a
// thread of its own, and the two registers combined: copying out of the
// page cache is what a CRC-32 of a file costs, and two cores copied a 1 GiB
// file 1.5 times as fast as one. At 16 MiB it paid in a running process
// (2.2 ms against 3.7); at 8 MiB the new thread ate the gain.
inline constexpr uint64_t kCrcSplitFrom = uint64_t{16} << 20;

}  // namespace kelvash
