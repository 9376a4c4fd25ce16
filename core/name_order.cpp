#include "core/name_order.h"

#include "core/display_text.h"

#include <cstdint>
#include <locale.h>
#include <wctype.h>

namespace kelvash {

namespace {

// The Unicode case mapping of the C library's built-in UTF-8 locale; made
// once, read-only after, so any thread may use it.
locale_t CaseLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t Upper(char32_t c)
{
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if (c >= 0xDC80 && c <= 0xDCFF) return c;  // a stray byte
    const locale_t locale = CaseLocale();
    return locale ? static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), locale)) : c;
}

// The next code point of s from i on (i moves past it).
char32_t NextCodePoint(std::string_view s, size_t& i)
{
    const size_t n = Utf8SequenceLength(s.substr(i));
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (n == 0) {
        ++i;
        return 0xDC00 + b0;  // a stray byte
    }
    static constexpr uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = b0 & kLeadBits[n];
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    i += n;
    return c;
}

}  // namespace

bool NameBefore(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = Upper(NextCodePoint(a, i));
        const char32_t y = Upper(NextCodePoint(b, j));
        if (x != y) return x < y;
    }
    if (i < a.size() || j < b.size()) return j < b.size();
    return a < b;
}

}  // namespace kelvash
