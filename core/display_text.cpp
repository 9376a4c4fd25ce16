#include "core/display_text.h"

#include <cstdint>

namespace kelvash {

namespace {

// Length of the well-formed sequence at the start of s, or 0 with *bad set
// to how many bytes make up the ill-formed piece to replace.
size_t SequenceLength(std::string_view s, size_t* bad)
{
    const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = b(0);
    *bad = 1;
    if (lead < 0x80) return 1;
    size_t need;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) lo = 0xA0;        // overlong
        if (lead == 0xED) hi = 0x9F;        // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) lo = 0x90;        // overlong
        if (lead == 0xF4) hi = 0x8F;        // above U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i < need; ++i) {
        const bool ok = i < s.size() && b(i) >= (i == 1 ? lo : 0x80) && b(i) <= (i == 1 ? hi : 0xBF);
        if (!ok) {
            *bad = i;
            return 0;
        }
    }
    return need;
}

// Length of the well-formed UTF-8 sequence bytes starts with (1 to 4), 0
// when it starts with none (or is empty).
size_t Utf8SequenceLength(std::string_view bytes)
{
    size_t bad = 0;
    return bytes.empty() ? 0 : SequenceLength(bytes, &bad);
}

}  // namespace

std::string DisplayText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        size_t bad = 0;
        const size_t n = SequenceLength(bytes, &bad);
        if (n) {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        } else {
            out += "\xEF\xBF\xBD";
            bytes.remove_prefix(bad);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        size_t bad = 0;
        const size_t n = SequenceLength(bytes, &bad);
        if (!n) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string_view ShownText(std::string_view bytes, std::string& store)
{
    if (IsValidUtf8(bytes)) return bytes;
    store = DisplayText(bytes);
    return store;
}

namespace {

// C0 controls and DEL: a byte of its own in UTF-8, never part of a sequence.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }

}  // namespace

std::string NameAsListed(std::string_view bytes)
{
    const std::string text = DisplayText(bytes);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!IsControl(c)) {
            out += c;
            continue;
        }
        // U+2400 + the control's value (U+2421 for DEL), in UTF-8.
        const unsigned picture = c == '\x7F' ? 0x21u : static_cast<unsigned char>(c);
        out += "\xE2\x90";
        out += static_cast<char>(0x80 + picture);
    }
    return out;
}

std::string_view ShownName(std::string_view bytes, std::string& store)
{
    bool plain = IsValidUtf8(bytes);
    for (size_t i = 0; plain && i < bytes.size(); ++i) plain = !IsControl(bytes[i]);
    if (plain) return bytes;
    store = NameAsListed(bytes);
    return store;
}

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


}  // namespace kelvash
