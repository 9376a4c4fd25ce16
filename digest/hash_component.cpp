#include "digest/hash_component.h"

#include <array>

#include "digest/wipe.h"

namespace kelvash {

void THC_hash::UpdateStream(TStream& stream, uint32_t count)
{
    std::array<unsigned char, kStreamPiece> buffer;
    for (uint32_t i = count / kStreamPiece; i > 0; --i) {
        uint32_t got = stream.Read(buffer.data(), kStreamPiece);
        Update(buffer.data(), got);
    }
    if (uint32_t rest = count % kStreamPiece) {
        uint32_t got = stream.Read(buffer.data(), rest);
        Update(buffer.data(), got);
    }
    SecureWipe(buffer.data(), buffer.size());
}

void THC_hash::UpdateStr(std::string_view text)
{
    Update(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace kelvash
