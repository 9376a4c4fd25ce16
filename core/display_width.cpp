#include "core/display_width.h"

#ifdef _WIN32
#include <cstdint>

#include "core/code_point_tables.h"
#include "core/display_text.h"
#else
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#endif

namespace kelvash {

#ifdef _WIN32

// Windows has no ICU: the same property from our own table, which the
// Linux tests hold equal to ICU's.
size_t DisplayWidth(std::string_view utf8)
{
    size_t width = 0;
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<uint8_t>(utf8[i]) < 0x80) {
            ++width;
            ++i;
            continue;
        }
        // A stray byte is one place, as on Linux (its stand-in is not wide).
        width += IsEastAsianWide(NextCodePoint(utf8, i)) ? 2 : 1;
    }
    return width;
}

#else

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

#endif

}  // namespace kelvash
