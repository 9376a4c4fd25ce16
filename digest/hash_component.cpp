#include "digest/hash_component.h"

#include <algorithm>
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
    const uint32_t large = LargePiece();
    // Large pieces where the stream can lend them whole, the last one as
    // long as what is left; where it cannot (a buffer smaller than the
    // piece, the end of a mapped window) a piece of the usual size goes, as
    // for every other engine. A short piece was the end: the rest feeds
    // nothing.
    for (uint32_t left = count; left > 0;) {
        uint32_t got = 0;
        const uint32_t ask = std::min(left, large);
        const uint8_t* lent = large > 0 && left > kStreamPiece ? stream.ReadInPlace(ask, got) : nullptr;
        if (lent) {
            Update(lent, got);
            left -= ask;
        } else {
            const uint32_t size = std::min(left, kStreamPiece);
            piece(size);
            left -= size;
        }
    }
    SecureWipe(buffer.data(), buffer.size());
}

void THC_hash::UpdateStr(std::string_view text)
{
    Update(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace kelvash
