#include "core/file_rows.h"

#include <algorithm>
#include <numeric>

namespace kelvash {

bool FileTable::DeleteRow(int i)
{
    if (i < 0 || i >= RowCount()) return false;
    rows_.erase(rows_.begin() + i);
    if (static_cast<size_t>(i) < StorList.size()) StorList.erase(StorList.begin() + i);
    return true;
}

bool FileTable::ToggleChecked(int i)
{
    if (i < 0 || i >= RowCount()) return false;
    FileRow& r = rows_[static_cast<size_t>(i)];
    r.checked = !r.checked;
    return true;
}

void FileTable::SetAllChecked(bool checked)
{
    for (FileRow& r : rows_) r.checked = checked;
}

void FileTable::Clear()
{
    rows_.clear();
    StorList.clear();
    sList.clear();
}

namespace {

// Negative, zero or positive as row a sorts before, with or after row b in
// ascending order of column c. Texts compare byte by byte.
int CompareRows(const FileRow& a, const FileRow& b, int c)
{
    switch (c) {
    case ColChk1: return int{a.checked} - int{b.checked};
    case ColImage1: return (a.icon > b.icon) - (a.icon < b.icon);
    case clName: return a.name.compare(b.name);
    case clHash: return a.hash.compare(b.hash);
    default: return a.size.compare(b.size);
    }
}

// Puts item order[k] at k, for the first order.size() items.
template <typename T>
void PermutePrefix(std::vector<T>& items, const std::vector<size_t>& order)
{
    std::vector<T> moved;
    moved.reserve(order.size());
    for (size_t from : order) moved.push_back(std::move(items[from]));
    std::move(moved.begin(), moved.end(), items.begin());
}

}  // namespace

void FileTable::SortByColumnClick(int column)
{
    if (column < 0 || column >= kColumnCount) return;
    const size_t c = static_cast<size_t>(column);
    if (column == sortedColumn_) {
        ascending_[c] = !ascending_[c];
    } else {
        sortedColumn_ = column;
    }
    const bool ascending = ascending_[c];

    // One permutation moves the rows and their paths alike.
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const int cmp = CompareRows(rows_[x], rows_[y], column);
        return ascending ? cmp < 0 : cmp > 0;
    });
    PermutePrefix(rows_, order);
    if (StorList.size() >= order.size()) PermutePrefix(StorList, order);
}

}  // namespace kelvash
