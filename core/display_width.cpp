#include "core/display_width.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kelvash {

size_t DisplayWidth(std::string_view utf8)
{
    size_t width = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        if (s[i] < 0x80) {  // ASCII, the common case, without a look-up
            ++width;
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(s, i, length, c);
        const int eaw = c < 0 ? U_EA_NEUTRAL : u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        width += eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH ? 2 : 1;
    }
    return width;
}

}  // namespace kelvash
