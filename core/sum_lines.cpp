/*
 * Builds and parses sum and tag lines. EscapedLine decides once whether the name needs escaping;
 * if so, it puts a backslash before the whole line and writes the name escaped. UnescapeName
 * reverses EscapeName when a line is read.
 */
#include "core/sum_lines.h"

namespace kelvash {

namespace {

// The marker backslash goes at the very start, before the digest or tag, and only then is the name
// escaped.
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

bool NameNeedsEscape(std::string_view name)
{
#ifdef _WIN32
    return name.find_first_of("\n\r") != std::string_view::npos;
#else
    // Elsewhere a backslash is part of a name and must be escaped too, or reading it back would
    // turn it into an escape.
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
        // A backslash as the last character has nothing to escape, so the name is refused.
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
    // Example: digest "ab" and name "x\ny" give "\ab  x\ny" with a real backslash before the a and
    // a literal backslash-n, then a newline.
    return EscapedLine(name, std::string(digest) + "  ", "");
}

std::string TagLine(AlgorithmId algorithm, std::string_view digest, std::string_view name)
{
    return EscapedLine(name, std::string(AlgorithmOf(algorithm).tag) + " (", ") = " + std::string(digest));
}

// Only A to F change; digits and any other character pass through.
std::string LowerHex(std::string_view digest)
{
    std::string out(digest);
    for (char& c : out)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace kelvash
