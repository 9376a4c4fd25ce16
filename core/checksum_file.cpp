#include "core/checksum_file.h"

#include <cctype>
#include <optional>

#include "core/sum_lines.h"
#include "platform/file_system.h"

namespace kelvash {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line's shape before its algorithm is settled.
struct Candidate {
    std::string name;
    std::string digest;
    int taggedAlgorithm = -1;  // from the tag, when the line has one
};

// "[\]TAG (NAME) = DIGEST", blanks around "=" optional, rhash's padding
// between TAG and "(" allowed. The name is taken up to the last ")"
// before the digest, so a name holding ") = " still reads right.
enum class TagShape { NotTag, Known, Unknown };
TagShape ParseTagLine(std::string_view line, Candidate& out)
{
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    size_t i = 0;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-')) ++i;
    if (i == 0) return TagShape::NotTag;
    const std::string_view tag = line.substr(0, i);
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] != '(') return TagShape::NotTag;
    const size_t nameStart = i + 1;

    size_t end = line.size();
    while (end > nameStart && IsHex(line[end - 1])) --end;
    const std::string_view digest = line.substr(end);
    size_t j = end;
    while (j > nameStart && IsBlank(line[j - 1])) --j;
    if (digest.empty() || j == nameStart || line[j - 1] != '=') return TagShape::NotTag;
    --j;
    while (j > nameStart && IsBlank(line[j - 1])) --j;
    if (j == nameStart || line[j - 1] != ')') return TagShape::NotTag;
    const std::string_view name = line.substr(nameStart, j - 1 - nameStart);
    if (name.empty()) return TagShape::NotTag;

    if (escaped) {
        if (!UnescapeName(name, out.name)) return TagShape::NotTag;
    } else {
        out.name = name;
    }
    out.digest = digest;
    out.taggedAlgorithm = AlgorithmFromTag(tag);
    if (out.taggedAlgorithm >= 0) return TagShape::Known;
    // "0123abcd (x) = ..." is rather a sum line whose name has that shape.
    for (char c : tag)
        if (!IsHex(c)) return TagShape::Unknown;
    return TagShape::NotTag;
}

// "[\]DIGEST NAME", "DIGEST  NAME" or "DIGEST *NAME".
std::optional<Candidate> ParseSumLine(std::string_view line)
{
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    size_t i = 0;
    while (i < line.size() && IsHex(line[i])) ++i;
    if (i == 0 || i == line.size() || !IsBlank(line[i])) return std::nullopt;
    Candidate c;
    c.digest = line.substr(0, i);
    size_t nameStart = i + 1;
    // The second blank is coreutils' text-mode mark, "*" its binary mark.
    if (nameStart < line.size() && (line[nameStart] == ' ' || line[nameStart] == '*')) ++nameStart;
    const std::string_view name = line.substr(nameStart);
    if (name.empty()) return std::nullopt;
    if (escaped) {
        if (!UnescapeName(name, c.name)) return std::nullopt;
    } else {
        c.name = name;
    }
    return c;
}

// "NAME DIGEST": the last blank-separated word is the digest.
std::optional<Candidate> ParseSfvLine(std::string_view line)
{
    size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1])) --end;
    size_t start = end;
    while (start > 0 && IsHex(line[start - 1])) --start;
    if (start == end || start == 0 || !IsBlank(line[start - 1])) return std::nullopt;
    size_t nameEnd = start;
    while (nameEnd > 0 && IsBlank(line[nameEnd - 1])) --nameEnd;
    if (nameEnd == 0) return std::nullopt;
    Candidate c;
    c.name = line.substr(0, nameEnd);
    c.digest = line.substr(start, end - start);
    return c;
}

// The algorithm of an untagged digest: the one given, when its length
// fits, else the one its length stands for.
int UntaggedAlgorithm(const Candidate& c, int given)
{
    if (given >= 0) return DigestLength(given) == c.digest.size() ? given : -1;
    return AlgorithmFromDigestLength(c.digest.size());
}

bool Accept(Candidate&& c, int algorithm, ChecksumLine& out)
{
    if (algorithm < 0 || DigestLength(algorithm) != c.digest.size()) return false;
    // A name with a NUL byte can name no file.
    if (c.name.find('\0') != std::string::npos) return false;
    out.kind = ChecksumLineKind::Entry;
    out.entry.name = std::move(c.name);
    out.entry.digest = std::move(c.digest);
    out.entry.algorithm = algorithm;
    return true;
}

}  // namespace

ChecksumLine ParseChecksumLine(std::string_view line, const ChecksumParseOptions& options)
{
    ChecksumLine out;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == '#' || line[first] == ';') {
        out.kind = ChecksumLineKind::Ignored;
        return out;
    }

    Candidate tagged;
    switch (ParseTagLine(line, tagged)) {
    case TagShape::Known: {
        const int algorithm = tagged.taggedAlgorithm;
        Accept(std::move(tagged), algorithm, out);
        return out;
    }
    case TagShape::Unknown:
        out.kind = ChecksumLineKind::UnknownAlgorithm;
        return out;
    case TagShape::NotTag:
        break;
    }

    std::optional<Candidate> sum = ParseSumLine(line);
    std::optional<Candidate> sfv = ParseSfvLine(line);
    // Outside an .sfv file, "NAME DIGEST" is taken for SFV's own CRC-32
    // only: with longer digests it would take in broken lines of the other
    // forms ("MD5 () = ...").
    if (!options.sfvFirst && sfv && sfv->digest.size() != DigestLength(0)) sfv.reset();
    if (options.sfvFirst) std::swap(sum, sfv);
    for (std::optional<Candidate>* c : {&sum, &sfv}) {
        if (!*c) continue;
        const int algorithm = UntaggedAlgorithm(**c, options.givenAlgorithm);
        if (Accept(std::move(**c), algorithm, out)) return out;
    }
    return out;
}

ChecksumList ParseChecksumText(std::string_view text, const ChecksumParseOptions& options)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    ChecksumList list;
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        ChecksumLine parsed = ParseChecksumLine(line, options);
        switch (parsed.kind) {
        case ChecksumLineKind::Ignored: break;
        case ChecksumLineKind::Entry:
            parsed.entry.line = number;
            list.entries.push_back(std::move(parsed.entry));
            break;
        case ChecksumLineKind::Malformed: list.malformedLines.push_back(number); break;
        case ChecksumLineKind::UnknownAlgorithm: list.unknownAlgorithmLines.push_back(number); break;
        }
    }
    return list;
}

bool IsSfvFileName(std::string_view path)
{
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".sfv";
}

std::string ListedFilePath(const std::string& checksumFile, const std::string& name)
{
    if (checksumFile == "-" || platform::IsAbsolutePath(name)) return name;
    const std::string folder = platform::ParentFolder(checksumFile);
    if (folder == ".") return name;
    return platform::JoinPath(folder, name);
}

}  // namespace kelvash
