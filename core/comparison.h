// Comparing one digest (of a file, or one the user pasted) with the digest
// texts of the listed rows: which rows are in scope, which of them are
// equal, the verdict, the record the comparison window shows; and freeing
// a pasted digest of the wrapping it was copied with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_rows.h"
#include "digest/algorithms.h"

namespace kelvash {

// The marks a comparison puts in a row's icon cell (pictures of ImgList2).
inline constexpr int kIconDigestEqual = 16;      // a green flag
inline constexpr int kIconDigestDifferent = 25;  // a red square with a white cross
inline constexpr int kIconOutOfScope = 24;       // a grey tick

// A dropped file's digest is matched exactly; a pasted one without regard
// to case, since published digests are mostly lower case.
enum class DigestMatch { Exact, IgnoreCase };

// Equal digest texts (a check's verdicts compare without regard to case
// too). An empty text stands for a digest that was never computed and
// equals nothing, not even another empty text.
bool DigestsEqual(std::string_view a, std::string_view b, DigestMatch match);

// What the comparison needs of one row.
struct ComparedRow {
    std::string_view digest;  // the row's digest text
    bool checked = false;     // its check mark
};

enum class RowOutcome { OutOfScope, Equal, Different };

struct ComparisonResult {
    std::vector<RowOutcome> outcomes;  // one per row, in row order
    int rowsInScope = 0;
    int firstInScope = -1;  // the row the comparison window describes; -1 when none
    bool matchSeen = false;
    bool differenceSeen = false;

    // The comparison window describes a single row in scope only.
    bool OneRowCompared() const { return rowsInScope == 1; }
};

// Compares target with every row in scope: every row when allRows, else
// only the checked ones.
ComparisonResult CompareRows(const std::vector<ComparedRow>& rows, bool allRows, std::string_view target,
                             DigestMatch match);

// The verdict, as UTF-8: name followed by "は一致しました。" when a row
// matched, by "は一致しません。" when rows were compared and none matched,
// else "比較は行われませんでした。". name is kept as given.
std::string VerdictText(const ComparisonResult& result, std::string_view name);

// The icon index a row gets for its outcome.
int MarkIcon(RowOutcome outcome);

// The rows of a table as the comparison reads them (views into the table).
std::vector<ComparedRow> ComparedRowsOf(const FileTable& table);
// Puts the marks of result on the table's rows: icon, and the pale name
// cell of an equal row.
void MarkRows(FileTable& table, const ComparisonResult& result);

// The last comparison, shown by the comparison window until the next one.
struct ComparisonRecord {
    std::string SourcePath;    // full path of the first row in scope
    std::string TargetPath;    // the file compared; empty for a pasted digest
    std::string SourceDigest;  // that row's digest text
    std::string TargetDigest;  // the digest it was compared with
    bool TargetPasted = false; // the target is a pasted digest, not a file
    std::string AlgorithmCaption; // the algorithm of both digests ("SHA256"); empty when unknown

    void Clear() { *this = ComparisonRecord{}; }
};

// Sets the source fields and TargetDigest from the first row in scope
// (nothing when no row was in scope).
void RecordFirstRow(ComparisonRecord& record, const FileTable& table, const ComparisonResult& result,
                    std::string_view target);

// A digest as copied from a web page or a checksum file, freed of its
// wrapping: blanks around it, a leading "sha256:" (any algorithm name), and
// a checksum line's tag "SHA256 (name) = " or "SHA256(name)= " or trailing
// file name as in "DIGEST  name" or "DIGEST *name", read as a check reads
// that line (SplitChecksumLine). The digest keeps its case.
enum class PasteStatus { Ok, NotADigest, NoAlgorithm, WrongLength };
struct PastedDigest {
    PasteStatus status = PasteStatus::NotADigest;
    std::string digest;   // the hexadecimal digits found (status Ok or WrongLength)
    std::string message;  // UTF-8, for the status pane; empty when Ok
};
// Frees text of its wrapping and checks that the digest has the length of
// the algorithm's digests (none: no algorithm is selected).
PastedDigest ReadPastedDigest(std::string_view text, std::optional<AlgorithmId> algorithm);

// The wrapping step alone: the hexadecimal digest in text, or "" when
// text holds none.
std::string UnwrapPastedDigest(std::string_view text);

}  // namespace kelvash
