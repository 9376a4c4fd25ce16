/*
 * Wraps the CRC-32 register update as a hash component. Init loads all ones, Update feeds bytes
 * through Crc32Update, and Final complements the register, writes it big-endian and calls Burn.
 * After Final, Init is needed again before reuse. SelfTest checks the selected update both against
 * the published check value and against the table run byte by byte.
 */
#include "digest/crc32_component.h"

#include <vector>

#include "digest/crc32.h"
#include "digest/self_test_message.h"

namespace kelvash {

bool THC_crc32::SelfTest()
{
    static constexpr std::string_view kDigits = "123456789";
    // Starting from all ones and complementing the result gives standard CRC-32, under which
    // "123456789" must give 0xCBF43926.
    if (~Crc32Update(0xFFFFFFFFu, kDigits.data(), kDigits.size()) != 0xCBF43926u) return false;
    // Long enough for every path of the register update (slices, folding).
    const std::vector<uint8_t> message = SelfTestMessage();
    uint32_t byTable = 0xFFFFFFFFu;
    // The table is run inline, byte by byte, so the reference does not pass through whichever
    // variant Crc32Update picks.
    for (uint8_t b : message) byTable = (byTable >> 8) ^ Crc32Table[(byTable ^ b) & 0xFF];
    return Crc32Update(0xFFFFFFFFu, message.data(), message.size()) == byTable;
}

std::string_view THC_crc32::ImplementationName() { return Crc32ImplementationName(); }

void THC_crc32::Init()
{
    register_ = 0xFFFFFFFFu;
    Initialized = true;
}

void THC_crc32::Update(const void* buffer, uint32_t count)
{
    // Before Init, or after Final or Burn cleared Initialized, Update and Final throw.
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    register_ = Crc32Update(register_, buffer, count);
}

void THC_crc32::Final(void* digest)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    const uint32_t crc = ~register_;
    auto* out = static_cast<uint8_t*>(digest);
    // Most significant byte first: 0xCBF43926 is written as CB F4 39 26.
    out[0] = static_cast<uint8_t>(crc >> 24);
    out[1] = static_cast<uint8_t>(crc >> 16);
    out[2] = static_cast<uint8_t>(crc >> 8);
    out[3] = static_cast<uint8_t>(crc);
    Burn();
}

void THC_crc32::Burn()
{
    register_ = 0;
    Initialized = false;
}

}  // namespace kelvash
