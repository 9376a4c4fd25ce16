#include "digest/hash_component.h"

#include <array>

#include "digest/wipe.h"

namespace kelvash {

void THC_hash::UpdateStream(TStream& stream, uint32_t count)
{
    std::array<unsigned char, kStreamPiece> buffer;
    // One piece: fed in place when the stream can lend it, else copied.
    auto piece = [&](uint32_t size) {
        uint32_t got = 0;
        if (const uint8_t* lent = stream.ReadInPlace(size, got)) {
            Update(lent, got);
        } else {
            got = stream.Read(buffer.data(), size);
            Update(buffer.data(), got);
        }
    };
    for (uint32_t i = count / kStreamPiece; i > 0; --i) piece(kStreamPiece);
    if (uint32_t rest = count % kStreamPiece) piece(rest);
    SecureWipe(buffer.data(), buffer.size());
}

void THC_hash::UpdateStr(std::string_view text)
{
    Update(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace kelvash
