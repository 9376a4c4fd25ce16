// The lines sha256sum and its kin write and read: "DIGEST  NAME" (the sum
// form) and "SHA256 (NAME) = DIGEST" (the tag form), with their escaping of
// names that hold a backslash, a newline or a carriage return.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "digest/algorithms.h"

namespace kelvash {

// Whether a name must be escaped in a sum or tag line: it holds a
// backslash, a newline or a carriage return. On Windows, where a backslash
// separates folders (and a name can hold neither of the others), only a
// newline or a carriage return; an escaped line still doubles backslashes.
bool NameNeedsEscape(std::string_view name);
// Backslash, newline and carriage return as \\, \n and \r.
std::string EscapeName(std::string_view name);
// The reverse; false on any other backslash sequence or a lone backslash
// at the end.
bool UnescapeName(std::string_view escaped, std::string& name);

// "DIGEST  NAME\n"; an escaped name gets a backslash at the start of the
// line, as coreutils writes it.
std::string SumLine(std::string_view digest, std::string_view name);
// "TAG (NAME) = DIGEST\n" with the algorithm's tag (the one coreutils and
// rhash write), escaped the same way.
std::string TagLine(AlgorithmId algorithm, std::string_view digest, std::string_view name);

// A digest text with A-F turned into a-f (coreutils prints lower case).
std::string LowerHex(std::string_view digest);

}  // namespace kelvash
