#include "core/checksum_kind.h"

#include <array>
#include <cctype>
#include <memory>

#include "core/checksum_file.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kelvash {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(std::string_view s, std::string_view end)
{
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The file's own name, lower case, without a trailing ".txt" (a list saved
// from a web page: "sha256sums.txt").
std::string BaseName(std::string_view path)
{
    std::string name = Lower(path.substr(platform::FileNameStart(path)));
    if (EndsWith(name, ".txt")) name.resize(name.size() - 4);
    return name;
}

// Extensions that name an algorithm, as sha256sum's users name their files.
constexpr std::array<std::pair<std::string_view, AlgorithmId>, 5> kAlgorithmExtensions{{
    {".md5", AlgorithmId::Md5},
    {".sha1", AlgorithmId::Sha1},
    {".sha256", AlgorithmId::Sha256},
    {".sha384", AlgorithmId::Sha384},
    {".sha512", AlgorithmId::Sha512},
}};

}  // namespace

bool IsChecksumFileName(std::string_view path)
{
    const std::string name = BaseName(path);
    if (EndsWith(name, ".sfv") || EndsWith(name, ".sums")) return true;
    // "SUMS" alone is no algorithm's list, but a name of its own.
    if (EndsWith(name, "sums")) return true;
    return ChecksumFileAlgorithm(path).has_value();
}

std::optional<AlgorithmId> ChecksumFileAlgorithm(std::string_view path)
{
    const std::string name = BaseName(path);
    for (const auto& [ext, id] : kAlgorithmExtensions)
        if (EndsWith(name, ext) && name.size() > ext.size()) return id;
    if (EndsWith(name, "sums")) {
        const std::string_view prefix = std::string_view(name).substr(0, name.size() - 4);
        // Only the names sha256sum and its kin give their lists: RIPEMD is
        // never chosen by a digest's length, and a list named for it would
        // be rhash's, which tags its lines.
        if (const Algorithm* a = AlgorithmByName(prefix); a && a->byLength && a->id != AlgorithmId::Crc32)
            return a->id;
    }
    return std::nullopt;
}

bool LooksLikeChecksumText(std::string_view head)
{
    if (head.find('\0') != std::string_view::npos) return false;
    // A line cut by the end of the head says nothing.
    if (head.size() >= kChecksumHeadBytes) {
        const size_t lastEnd = head.rfind('\n');
        if (lastEnd == std::string_view::npos) return false;
        head = head.substr(0, lastEnd + 1);
    }
    const ChecksumList list = ParseChecksumText(head, {});
    const size_t good = list.entries.size() + list.unknownAlgorithmLines.size();
    return !list.entries.empty() && list.malformedLines.size() * 2 <= good;
}

bool IsChecksumFile(const std::string& path)
{
    if (IsChecksumFileName(path)) return true;
    // A FIFO would keep the open waiting for a writer.
    if (platform::StatPath(path).kind != platform::EntryKind::File) return false;
    bool regular = false;
    const platform::FileHandle file = platform::OpenStreamForReading(path, &regular);
    if (file == platform::kNoFile) return false;
    std::string head;
    if (regular) {
        const std::unique_ptr<char[]> block(new char[kChecksumHeadBytes]);
        while (head.size() < kChecksumHeadBytes) {
            const int64_t got = platform::ReadFile(file, block.get(), kChecksumHeadBytes - head.size());
            if (got <= 0) break;
            head.append(block.get(), static_cast<size_t>(got));
        }
    }
    platform::CloseFile(file);
    return regular && LooksLikeChecksumText(head);
}

}  // namespace kelvash
