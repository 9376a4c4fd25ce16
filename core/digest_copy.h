// The digests of list rows as the clipboard takes them.
#pragma once

#include <string>
#include <vector>

#include "core/file_rows.h"

namespace kelvash {

// The digest alone for one row; for several, one "DIGEST  NAME" line each
// (the sum tools' form, names escaped as they escape them). Rows without a
// digest, and numbers that are no row, are left out; lowerCase gives a-f.
std::string DigestsToCopy(const std::vector<FileRow>& rows, const std::vector<int>& which, bool lowerCase);

}  // namespace kelvash
