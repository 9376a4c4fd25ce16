// Writing the list as a checksum file that sha256sum -c, md5sum -c,
// rhash -c and kelvash-cli -c read back: the sum form (lower-case digits,
// as sha256sum writes them), the tag form (any mix of algorithms) or SFV
// (CRC-32 only, after a ";" comment).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "digest/algorithms.h"

namespace kelvash {

enum class ChecksumFormat { Sum, Tag, Sfv };

// One row to write: a file's full path (bytes) and its digest.
struct ChecksumRow {
    std::string path;
    std::string digest;  // empty: not computed, left out
    AlgorithmId algorithm{};
};

struct ChecksumFileText {
    std::string text;       // the file's bytes; empty when refused
    std::string refusal;    // why nothing can be written in this form (UTF-8); empty when written
    size_t leftOut = 0;     // rows without a digest, not written
    bool Refused() const { return !refusal.empty(); }
};

// The name a row gets in a checksum file saved as checksumFile: relative
// to that file's folder, with "../" for a file outside it, so the list and
// its files can move together and sha256sum -c run beside the list finds
// them. Only a file that has no path from there (another drive on
// Windows) keeps its absolute path.
std::string NameInChecksumFile(const std::string& checksumFile, const std::string& path);

// The content of a checksum file of the rows, to be saved as checksumFile.
// Refused: the sum form for rows of several algorithms (a reader tells
// them apart by the digest's length alone) or of RIPEMD (whose length
// stands for MD5 and SHA-1); SFV for anything but CRC-32, or for a name
// with a line break (SFV has no escape); any form when no row has a
// digest. The sum and tag forms have lower-case digits, as the sum tools
// write them; SFV upper case unless sfvLowerCase.
ChecksumFileText MakeChecksumFile(const std::vector<ChecksumRow>& rows, ChecksumFormat format,
                                  const std::string& checksumFile, bool sfvLowerCase = false);

}  // namespace kelvash
