#include "core/name_order.h"

#include "core/display_text.h"

#include <cstdint>

#include "core/code_point_tables.h"

namespace kelvash {

bool NameBefore(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = UpperCodePoint(NextCodePoint(a, i));
        const char32_t y = UpperCodePoint(NextCodePoint(b, j));
        if (x != y) return x < y;
    }
    if (i < a.size() || j < b.size()) return j < b.size();
    return a < b;
}

}  // namespace kelvash
