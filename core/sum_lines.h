// The lines sha256sum and its kin write and read: "DIGEST  NAME" (the sum
// form) and "SHA256 (NAME) = DIGEST" (the tag form), with their escaping of
// names that hold a backslash, a newline or a carriage return.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvash {

// The tag coreutils and rhash write for an AlgorithmIndex: CRC32, MD5,
// RIPEMD128, RIPEMD160, SHA1, SHA256, SHA384, SHA512, TIGER ("" outside
// the table).
std::string_view AlgorithmTag(int algorithm);

// The AlgorithmIndex a tag names, in any case and with or without hyphens
// (SHA256, sha-256, RIPEMD-160, rhash's RMD160 ...); -1 when none.
int AlgorithmFromTag(std::string_view tag);

// The algorithm a digest of this many hexadecimal digits stands for when
// nothing else says: 8 CRC-32, 32 MD5, 40 SHA-1, 48 Tiger, 64 SHA-256,
// 96 SHA-384, 128 SHA-512; -1 for any other length. RIPEMD shares its
// lengths with MD5 and SHA-1 and is only ever named.
int AlgorithmFromDigestLength(size_t hexDigits);

// Hexadecimal digits of the algorithm's digest text (8 for CRC-32); 0
// outside the table.
size_t DigestLength(int algorithm);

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
// "TAG (NAME) = DIGEST\n", escaped the same way.
std::string TagLine(int algorithm, std::string_view digest, std::string_view name);

// A digest text with A-F turned into a-f (coreutils prints lower case).
std::string LowerHex(std::string_view digest);

}  // namespace kelvash
