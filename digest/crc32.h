// CRC-32 of ISO 3309 / ITU-T V.42 (reflected, polynomial 0x04C11DB7):
// the stored table and the register update (the whole-file reader is
// digest/io/crc32_file.h).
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

// The register after count zero bytes, without touching a byte: the
// register times x^(8 * count) modulo the polynomial (the holes of a sparse
// file cost no reading this way).
uint32_t Crc32UpdateZeros(uint32_t crc, uint64_t count);

// The CRC-32 of A followed by B, from the CRC-32 of A, the CRC-32 of B and
// the length of B (both complemented CRCs, as FileCrc32 gives them).
uint32_t Crc32Combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB);

// The register-update variants, portable first.
using Crc32Fn = uint32_t (*)(uint32_t crc, const uint8_t* data, size_t length);
std::span<const EngineVariant<Crc32Fn>> Crc32Variants();
std::string_view Crc32ImplementationName();

}  // namespace kelvash
