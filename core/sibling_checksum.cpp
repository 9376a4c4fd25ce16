/*
 * Finds the checksum file published beside a file. FindSiblingChecksum tries each own-extension
 * file, then each folder list, through EntryFor, and returns the first hit. EntryFor streams a
 * candidate in blocks through a ChecksumReader whose callback keeps the first entry that names the
 * same file. For own files it also keeps the first line, so that a digest standing alone on it can
 * stand for the file when no entry matched.
 */
#include "core/sibling_checksum.h"

#include <array>
#include <memory>
#include <string_view>

#include "core/checksum_kind.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kelvash {

namespace {

// The order of both arrays is the search order: the first file holding a matching line wins, so
// NAME.sha256 is preferred over NAME.md5 or any folder list.
constexpr std::array<std::string_view, 6> kOwnExtensions = {".sha256", ".sha512", ".sha384", ".sha1", ".md5", ".sfv"};
constexpr std::array<std::string_view, 12> kFolderLists = {
    "SHA256SUMS", "SHA512SUMS", "SHA384SUMS", "SHA1SUMS", "MD5SUMS", "CHECKSUMS",
    "sha256sums.txt", "sha512sums.txt", "sha384sums.txt", "sha1sums.txt", "md5sums.txt", "checksums.txt",
};

bool IsFile(const platform::PathStatus& status) { return status.kind == platform::EntryKind::File; }

// A match needs equal device and inode on two regular files, so a list naming a different file
// with the same base name is not taken for it.
bool SameFile(const platform::PathStatus& a, const platform::PathStatus& b)
{
    return IsFile(a) && IsFile(b) && a.device == b.device && a.inode == b.inode;
}

// The entry of checksumFile that names file, reading at most
// kSiblingListBytes of it. own: the file's own checksum file, where a
// digest alone on its first line stands for it.
std::optional<SiblingChecksum> EntryFor(const std::string& checksumFile, const std::string& file,
                                        const platform::PathStatus& fileStatus, bool own)
{
    if (!IsFile(platform::StatPath(checksumFile))) return std::nullopt;
    const platform::FileHandle input = platform::OpenStreamForReading(checksumFile);
    if (input == platform::kNoFile) return std::nullopt;

    const std::string baseName = file.substr(platform::FileNameStart(file));
    ChecksumParseOptions parse;
    parse.givenAlgorithm = ChecksumFileAlgorithm(checksumFile);
    parse.sfvFirst = IsSfvFileName(checksumFile);
    std::optional<SiblingChecksum> found;
    std::string firstLine;
    bool firstSeen = false;
    ChecksumReader reader(parse, [&](ChecksumLine&& line) {
        if (found || line.kind != ChecksumLineKind::Entry) return;
        const std::string& name = line.entry.name;
        // The cheap base-name comparison comes first so that only lines with the right name cost a
        // stat of the listed path.
        if (name.substr(platform::FileNameStart(name)) != baseName) return;
        if (!SameFile(platform::StatPath(ListedFilePath(checksumFile, name)), fileStatus)) return;
        found = SiblingChecksum{checksumFile, std::move(line.entry)};
    });

    const std::unique_ptr<char[]> block(new char[kChecksumHeadBytes]);
    uint64_t total = 0;
    // Reading stops at the first match, at end of file or a read error, or once the bytes read
    // reach kSiblingListBytes, so the last block can run a little past the limit.
    while (!found && total < kSiblingListBytes) {
        const int64_t got = platform::ReadFile(input, block.get(), kChecksumHeadBytes);
        if (got <= 0) break;
        const std::string_view bytes(block.get(), static_cast<size_t>(got));
        if (own && !firstSeen) {
            // Only the first line is wanted, and it is short.
            const size_t end = bytes.find('\n');
            firstLine.append(bytes.substr(0, end));
            // The first line is finished at its newline, or once over 4096 bytes; a block without
            // a newline is appended whole.
            firstSeen = end != std::string_view::npos || firstLine.size() > 4096;
        }
        reader.Feed(bytes);
        total += static_cast<uint64_t>(got);
    }
    // Finish runs only when reading stopped short of the limit without a match, not when a long
    // list was cut off at kSiblingListBytes.
    if (!found && total < kSiblingListBytes) reader.Finish();
    platform::CloseFile(input);
    // Folder lists never fall back to a bare digest; only an own file does.
    if (found || !own) return found;

    // "NAME.sha256" holding the digest alone, as some sites publish it.
    std::string_view digest = firstLine;
    // Trailing CR, blank and tab are dropped, so a CR LF file or a padded line still reads as a
    // digest.
    while (!digest.empty() && (digest.back() == '\r' || digest.back() == ' ' || digest.back() == '\t'))
        digest.remove_suffix(1);
    if (digest.empty() || digest.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    // The algorithm comes from the file's extension when it names one, else from the digit count;
    // either way the count must fit, so a 40-digit line in NAME.sha256 is refused, as SHA-256
    // digests have 64.
    const Algorithm* algorithm =
        parse.givenAlgorithm ? &AlgorithmOf(*parse.givenAlgorithm) : AlgorithmByDigestDigits(digest.size());
    if (!algorithm || algorithm->DigestDigits() != digest.size()) return std::nullopt;
    SiblingChecksum sibling{checksumFile, {}};
    sibling.entry.name = baseName;
    sibling.entry.digest = digest;
    sibling.entry.algorithm = algorithm->id;
    sibling.entry.line = 1;
    // fromLength marks an algorithm inferred from the digit count rather than given by the file.
    sibling.entry.fromLength = !parse.givenAlgorithm;
    return sibling;
}

}  // namespace

std::optional<SiblingChecksum> FindSiblingChecksum(const std::string& file)
{
    const platform::PathStatus status = platform::StatPath(file);
    // A missing path or a folder gets no checksum, and nothing is opened.
    if (!IsFile(status)) return std::nullopt;
    for (std::string_view ext : kOwnExtensions)
        if (auto found = EntryFor(file + std::string(ext), file, status, true)) return found;
    const std::string folder = platform::ParentFolder(file);
    for (std::string_view list : kFolderLists)
        if (auto found = EntryFor(platform::JoinPath(folder, std::string(list)), file, status, false)) return found;
    return std::nullopt;
}

}  // namespace kelvash
