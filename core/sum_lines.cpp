#include "core/sum_lines.h"

#include <array>
#include <cctype>

#include "digest/file_digest.h"

namespace kelvash {

namespace {

constexpr std::array<std::string_view, kAlgorithmCount> kTags = {
    "CRC32", "MD5", "RIPEMD128", "RIPEMD160", "SHA1", "SHA256", "SHA384", "SHA512", "TIGER",
};

// Other spellings met in the wild (rhash writes RMD160), after hyphens are
// dropped and letters raised.
struct TagAlias {
    std::string_view tag;
    int algorithm;
};
constexpr TagAlias kAliases[] = {{"RMD128", 2}, {"RMD160", 3}, {"SHA2256", 5}, {"SHA2384", 6}, {"SHA2512", 7}};

std::string NormalTag(std::string_view tag)
{
    std::string out;
    for (char c : tag)
        if (c != '-') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string EscapedLine(std::string_view name, std::string_view before, std::string_view after)
{
    const bool escape = NameNeedsEscape(name);
    std::string line;
    if (escape) line += '\\';
    line += before;
    line += escape ? EscapeName(name) : std::string(name);
    line += after;
    line += '\n';
    return line;
}

}  // namespace

std::string_view AlgorithmTag(int algorithm)
{
    return AlgorithmAt(algorithm) ? kTags[static_cast<size_t>(algorithm)] : std::string_view{};
}

int AlgorithmFromTag(std::string_view tag)
{
    const std::string normal = NormalTag(tag);
    for (int i = 0; i < kAlgorithmCount; ++i)
        if (normal == kTags[static_cast<size_t>(i)]) return i;
    for (const TagAlias& a : kAliases)
        if (normal == a.tag) return a.algorithm;
    return -1;
}

int AlgorithmFromDigestLength(size_t hexDigits)
{
    switch (hexDigits) {
    case 8: return 0;
    case 32: return 1;
    case 40: return 4;
    case 48: return 8;
    case 64: return 5;
    case 96: return 6;
    case 128: return 7;
    default: return -1;
    }
}

size_t DigestLength(int algorithm)
{
    const AlgorithmInfo* info = AlgorithmAt(algorithm);
    return info ? static_cast<size_t>(info->digestBytes) * 2 : 0;
}

bool NameNeedsEscape(std::string_view name)
{
#ifdef _WIN32
    return name.find_first_of("\n\r") != std::string_view::npos;
#else
    return name.find_first_of("\\\n\r") != std::string_view::npos;
#endif
}

std::string EscapeName(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 4);
    for (char c : name) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool UnescapeName(std::string_view escaped, std::string& name)
{
    name.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            name += escaped[i];
            continue;
        }
        if (++i == escaped.size()) return false;
        switch (escaped[i]) {
        case '\\': name += '\\'; break;
        case 'n': name += '\n'; break;
        case 'r': name += '\r'; break;
        default: return false;
        }
    }
    return true;
}

std::string SumLine(std::string_view digest, std::string_view name)
{
    return EscapedLine(name, std::string(digest) + "  ", "");
}

std::string TagLine(int algorithm, std::string_view digest, std::string_view name)
{
    return EscapedLine(name, std::string(AlgorithmTag(algorithm)) + " (", ") = " + std::string(digest));
}

std::string LowerHex(std::string_view digest)
{
    std::string out(digest);
    for (char& c : out)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace kelvash
