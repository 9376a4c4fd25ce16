// Reading checksum files as they are found in the wild: the sum form
// ("DIGEST  NAME", one blank or two, "*" for binary), the tag form
// ("SHA256 (NAME) = DIGEST") and SFV ("NAME CRC32", ";" comments), with CR
// LF line ends, a byte-order mark, backslash-escaped names and digits in
// either case. Lines that fit none of them are counted, never fatal.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/algorithms.h"

namespace kelvash {

// One file a checksum file lists.
struct ChecksumEntry {
    std::string name;     // as listed (unescaped bytes)
    std::string digest;   // hexadecimal digits as written
    AlgorithmId algorithm{};
    size_t line = 0;      // 1-based line number
    bool fromLength = false;  // no tag and no -a: the digest's length chose the algorithm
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
    // -a: the algorithm of every line without a tag; none to go by the
    // digest's length.
    std::optional<AlgorithmId> givenAlgorithm;
    // SFV (an .sfv file, or a file its lines showed to be SFV): "NAME
    // DIGEST" is read before "DIGEST NAME" when a line fits both, and with
    // any digest length; elsewhere only "NAME CRC32".
    bool sfvFirst = false;
    // Whether a listed name is a file that exists, looked up as the check
    // looks it up. Lines that read one way as SFV and another as sum lines
    // and that nothing else decided read the way whose names exist (see
    // ChecksumReader); none: as sum lines.
    std::function<bool(const std::string& name)> nameExists;
};

// One line without its line end (a trailing CR is dropped here). Blanks
// before a digest or a tag are skipped, as coreutils skips them.
ChecksumLine ParseChecksumLine(std::string_view line, const ChecksumParseOptions& options);

// A line in the tag or the sum form taken apart as ParseChecksumLine takes
// it, before an algorithm is settled: a tag of any name, or none, and a
// digest of any length. For a digest copied together with its line.
struct ChecksumLineParts {
    std::string tag;  // empty in the sum form
    std::string name;
    std::string digest;
};
std::optional<ChecksumLineParts> SplitChecksumLine(std::string_view line);

// The longest line read as a checksum line. The longest a line of ours can
// be is the longest name escaped, a tag and 128 digits: a Linux PATH_MAX
// name (4,096 bytes) escaped is 8 KiB, the longest Windows path (32,767
// UTF-16 units) 96 KiB of UTF-8; this leaves room for longer relative
// paths, which the readers open piece by piece. A longer line is badly
// formed, and its bytes are passed over, not kept.
inline constexpr size_t kMaxChecksumLine = 256 * 1024;

// A checksum file's lines, read as the bytes come, in bounded memory: a
// line is handed on as soon as it is complete, with its 1-based number
// (in entry.line, for every kind), in the file's order.
//
// Whether a file that is not named .sfv is SFV is told by its lines: an
// SFV comment (";") or a line only SFV reads ("NAME CRC32") makes it SFV,
// a line only the sum form reads makes it a sum file; the first such line
// decides. Lines that read one way in an SFV file and another elsewhere
// ("20231231 backup.tar E6C1C582") wait, with every line after them, until
// it is decided, for up to kMaxHeldBytes; without a decision by then or by
// the end, they read the way that names more files that exist
// (options.nameExists), and as sum lines when that ties.
class ChecksumReader {
public:
    using LineSink = std::function<void(ChecksumLine&& line)>;
    ChecksumReader(const ChecksumParseOptions& options, LineSink sink);

    // The next bytes of the file; a leading UTF-8 byte-order mark is
    // skipped.
    void Feed(std::string_view bytes);
    // The end of the file: its last line, if it has no line end, and every
    // line still waiting.
    void Finish();

    static constexpr size_t kMaxHeldBytes = 1 << 20;

private:
    enum class Form { Undecided, Sum, Sfv };
    struct HeldLine {
        std::optional<std::string> text;  // none for an over-long line
        size_t number;
    };

    void LineDone(std::optional<std::string_view> line);
    void Hold(std::optional<std::string> line, size_t number);
    void Decide(Form form);
    // The form of the held lines when no line told it.
    Form FormByNames() const;
    void Deliver(ChecksumLine&& line, size_t number);

    ChecksumParseOptions options_;
    LineSink sink_;
    Form form_;
    std::string partial_;   // the line being read
    bool tooLong_ = false;  // the line being read is over-long: passed over
    size_t number_ = 0;
    std::deque<HeldLine> held_;
    size_t heldBytes_ = 0;
};

struct ChecksumList {
    std::vector<ChecksumEntry> entries;
    std::vector<size_t> malformedLines;         // 1-based line numbers
    std::vector<size_t> unknownAlgorithmLines;
};

// Every line of a checksum file's content, as ChecksumReader reads them.
ChecksumList ParseChecksumText(std::string_view text, const ChecksumParseOptions& options);

// Whether a checksum file's name says it is SFV (ends in ".sfv", any case).
bool IsSfvFileName(std::string_view path);

// The path of a listed name: relative names are taken from the checksum
// file's folder; absolute ones, and every name of a list read from
// standard input or a pipe (checksumFile "-"), stay as they are.
std::string ListedFilePath(const std::string& checksumFile, const std::string& name);

// Where a listed name is read from: a relative name from the current folder
// first, as coreutils reads it, else from the checksum file's folder where
// it exists there (ListedFilePath); the name as it is when neither has it,
// so the failure names it as listed.
std::string FindListedFile(const std::string& checksumFile, const std::string& name);

}  // namespace kelvash
