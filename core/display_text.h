// Paths stay the bytes the file system gives; only what is shown is text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvash {

// bytes as valid UTF-8: well-formed sequences are kept, and each maximal
// piece that is not UTF-8 becomes U+FFFD (an overlong form, a surrogate, a
// stray continuation byte, a sequence cut short).
std::string DisplayText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// The code point at s[i] (i moves past it); a byte that starts no
// well-formed sequence stands for U+DC80 to U+DCFF, which no sequence gives.
char32_t NextCodePoint(std::string_view s, size_t& i);

// bytes as they are shown, without a copy when they are valid UTF-8: a view
// of bytes, or of DisplayText(bytes) kept in store.
std::string_view ShownText(std::string_view bytes, std::string& store);

// A file name on one line, as the list shows it: DisplayText, and each
// control character (a line break, a tab; C0 and DEL) as its picture of
// the Control Pictures block (U+240A for a line feed, U+2409 for a tab,
// U+2421 for DEL), one column wide. A name on Linux may hold them; raw,
// they would break a row of a table or of the list.
std::string NameAsListed(std::string_view bytes);

// NameAsListed without a copy when nothing changes: a view of bytes, or of
// the listed name kept in store.
std::string_view ShownName(std::string_view bytes, std::string& store);

}  // namespace kelvash
