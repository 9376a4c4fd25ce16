// The checksum file published beside a download: "NAME.sha256" (and the
// other algorithms' extensions, or one holding the digest alone), or a
// "SHA256SUMS"-style list in the same folder that names the file. The
// window verifies a single file against it at once and says which file
// it used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/checksum_file.h"

namespace kelvash {

struct SiblingChecksum {
    std::string checksumFile;  // the file the entry was found in
    ChecksumEntry entry;       // the line naming the file: its digest and algorithm
};

// How much of a folder's list is read looking for a name: a list longer
// than this is rather a tree's than a download's.
inline constexpr uint64_t kSiblingListBytes = 16 << 20;

// The first of NAME.sha256, NAME.sha512, NAME.sha384, NAME.sha1, NAME.md5,
// NAME.sfv, then SHA256SUMS, SHA512SUMS, SHA384SUMS, SHA1SUMS, MD5SUMS,
// CHECKSUMS (and their lower-case ".txt" spellings) beside file that holds
// a well-formed line for it; none when no such file does.
std::optional<SiblingChecksum> FindSiblingChecksum(const std::string& file);

}  // namespace kelvash
