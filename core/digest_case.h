// The digits of digests as the user chose to read them. The rows keep the
// upper-case text the digests are made in (what a comparison and a check
// compare); lower case, as the sum tools print digests, is a way of showing
// and writing them out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/file_rows.h"

namespace kelvash {

// digest with a-f instead of A-F when lowerCase; as given otherwise.
std::string DigestInCase(std::string_view digest, bool lowerCase);

// The rows with their digests so, for the outputs that read whole rows.
std::vector<FileRow> RowsInDigestCase(std::vector<FileRow> rows, bool lowerCase);

}  // namespace kelvash
