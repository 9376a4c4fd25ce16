// Reading checksum files as they are found in the wild: the sum form
// ("DIGEST  NAME", one blank or two, "*" for binary), the tag form
// ("SHA256 (NAME) = DIGEST") and SFV ("NAME CRC32", ";" comments), with CR
// LF line ends, a byte-order mark, backslash-escaped names and digits in
// either case. Lines that fit none of them are counted, never fatal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvash {

// One file a checksum file lists.
struct ChecksumEntry {
    std::string name;     // as listed (unescaped bytes)
    std::string digest;   // hexadecimal digits as written
    int algorithm = -1;   // AlgorithmIndex
    size_t line = 0;      // 1-based line number
};

enum class ChecksumLineKind {
    Ignored,             // empty, or a "#" or ";" comment
    Entry,
    Malformed,           // fits no form, or a digest of the wrong length
    UnknownAlgorithm,    // a well-formed tag line of an algorithm we do not compute
};

struct ChecksumLine {
    ChecksumLineKind kind = ChecksumLineKind::Malformed;
    ChecksumEntry entry;  // for Entry
};

struct ChecksumParseOptions {
    // -a: the algorithm of every line without a tag; -1 to go by the
    // digest's length.
    int givenAlgorithm = -1;
    // An .sfv file: "NAME DIGEST" is read before "DIGEST NAME" when a line
    // fits both, and with any digest length; elsewhere only "NAME CRC32".
    bool sfvFirst = false;
};

// One line without its line end (a trailing CR is dropped here).
ChecksumLine ParseChecksumLine(std::string_view line, const ChecksumParseOptions& options);

struct ChecksumList {
    std::vector<ChecksumEntry> entries;
    std::vector<size_t> malformedLines;         // 1-based line numbers
    std::vector<size_t> unknownAlgorithmLines;
};

// Every line of a checksum file's content; a leading UTF-8 byte-order mark
// is skipped.
ChecksumList ParseChecksumText(std::string_view text, const ChecksumParseOptions& options);

// Whether a checksum file's name says it is SFV (ends in ".sfv", any case).
bool IsSfvFileName(std::string_view path);

// The path of a listed name: relative names are taken from the checksum
// file's folder; absolute ones, and every name of a list read from
// standard input or a pipe (checksumFile "-"), stay as they are.
std::string ListedFilePath(const std::string& checksumFile, const std::string& name);

}  // namespace kelvash
