#include "core/name_order.h"

#include "core/display_text.h"

#include <cstdint>

#include "core/code_point_tables.h"

namespace kelvash {

namespace {

char32_t AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

}  // namespace

bool NameBefore(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Most names are ASCII: a byte each, upper-cased without the tables
        // (a sort of a large folder makes many comparisons).
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if ((ca | cb) < 0x80) {
            ++i, ++j;
            if (AsciiUpper(ca) != AsciiUpper(cb)) return AsciiUpper(ca) < AsciiUpper(cb);
            continue;
        }
        const char32_t x = UpperCodePoint(NextCodePoint(a, i));
        const char32_t y = UpperCodePoint(NextCodePoint(b, j));
        if (x != y) return x < y;
    }
    if (i < a.size() || j < b.size()) return j < b.size();
    return a < b;
}

}  // namespace kelvash
