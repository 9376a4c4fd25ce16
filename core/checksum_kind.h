// Telling a checksum file from any other file: by its name (sha256sum's
// "NAME.sha256", Debian's and the distributions' "SHA256SUMS", SFV) or by
// its first bytes reading as checksum lines; and the algorithm its name
// gives the lines without a tag.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "digest/algorithms.h"

namespace kelvash {

// How much of a file's head is read to tell whether it is a checksum file.
inline constexpr size_t kChecksumHeadBytes = 64 * 1024;

// Whether the name says checksum file: ".md5", ".sha1", ".sha256",
// ".sha384", ".sha512", ".sfv", ".sums" (any case), or a name ending in
// "SUMS" (MD5SUMS, SHA256SUMS, B2SUMS, sha256sums.txt).
bool IsChecksumFileName(std::string_view path);

// The algorithm the name gives untagged lines: ".sha256" and "SHA256SUMS"
// SHA-256, ".md5" and "MD5SUMS" MD5, and so on; none when the name tells
// none (then the digest's length does, as with kelvash-cli -c).
std::optional<AlgorithmId> ChecksumFileAlgorithm(std::string_view path);

// Whether text (a file's first bytes, perhaps cut in a line) reads as a
// checksum file: no NUL byte, at least one entry, and at most one line in
// three that is no checksum line (comments and blank lines aside).
bool LooksLikeChecksumText(std::string_view head);

// By name, else by the first kChecksumHeadBytes of a regular file.
bool IsChecksumFile(const std::string& path);

}  // namespace kelvash
