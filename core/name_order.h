// The order a folder's entries are listed in: by name, without regard to
// case, the way the file system the program was made for compares names
// (each character upper-cased, then compared by code point). Names are
// bytes; they are read as UTF-8, a byte that is no part of a valid
// sequence standing for a code point of its own (U+DC80 to U+DCFF, which
// no valid sequence gives). Names equal but for case keep byte order, so
// the order is total.
#pragma once

#include <string_view>

namespace kelvash {

bool NameBefore(std::string_view a, std::string_view b);

}  // namespace kelvash
