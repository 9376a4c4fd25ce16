// The rows of the list and the full paths behind them (StorList): row i
// shows the file of StorList[i], and every operation that adds, removes or
// reorders rows keeps it so.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvash {

enum class EntryVerdict;  // core/verify_list.h

// Column indices; a column keeps its index wherever the user drags it.
enum Column : int { ColChk1 = 0, ColImage1 = 1, clName = 2, clHash = 3, clSize = 4, kColumnCount = 5 };

// One row of the list. Texts are the bytes of the path (name) or ASCII.
struct FileRow {
    bool checked = false;
    int icon = 0;            // picture of ImgList2
    std::string name;        // file name without its folder
    std::string hash;        // digest text, empty when none was computed
    std::string size;        // decimal digits
    // Why the file has no digest: it could not be opened or read (empty
    // when it was, or no digest was asked for). Told beside the row, never
    // written where a digest goes.
    std::string failure;
    bool matched = false;    // a comparison found it equal: its name cell is pale yellow
    // A checksum file's verdict on the row (none: not verified), the digest
    // it expects and that digest's algorithm (the window's caption).
    std::optional<EntryVerdict> verdict;
    std::string expected;
    std::string expectedAlgorithm;
};

class FileTable {
public:
    // Full paths, as bytes; one entry per row once FillList has run.
    std::vector<std::string> StorList;
    // Scratch list of texts, empty between operations.
    std::vector<std::string> sList;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // All rows, top to bottom (what the outputs read).
    const std::vector<FileRow>& Rows() const { return rows_; }
    const FileRow& Row(int i) const { return rows_.at(static_cast<size_t>(i)); }
    FileRow& Row(int i) { return rows_.at(static_cast<size_t>(i)); }

    // Grid operations (they do not touch StorList).
    void ClearRows() { rows_.clear(); }
    void AppendRows(int n) { rows_.resize(rows_.size() + static_cast<size_t>(n)); }
    // Deletes row i and StorList entry i together; false when i is no row.
    bool DeleteRow(int i);
    // Flips row i's check mark; false when i is no row.
    bool ToggleChecked(int i);
    void SetAllChecked(bool checked);
    // Removes all rows and empties StorList and sList.
    void Clear();

    // A click on the header of column c: it becomes the sorted column in its
    // own direction, or reverses when it already is. Check marks sort
    // unchecked first, icons and sizes as numbers (20 before 1000), names
    // and digests byte by byte. Rows and StorList move together.
    void SortByColumnClick(int column);
    int SortedColumn() const { return sortedColumn_; }
    bool Ascending(int column) const { return ascending_.at(static_cast<size_t>(column)); }

private:
    std::vector<FileRow> rows_;
    int sortedColumn_ = clSize;
    // Each column's direction: descending for the icon column, ascending
    // for the others.
    std::array<bool, kColumnCount> ascending_{true, false, true, true, true};
};

}  // namespace kelvash
