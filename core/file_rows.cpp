#include "core/file_rows.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "core/verify_list.h"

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

// The text a column sorts by, byte by byte; none for check marks and icons.
const std::string* TextOf(const FileRow& r, int c)
{
    switch (c) {
    case clName: return &r.name;
    case clHash: return &r.hash;
    case clSize: return &r.size;
    default: return nullptr;
    }
}

// A row's place in a sort: an integer that orders like the column's key
// (the whole key for check marks and icons, the first eight bytes of a
// text), so that most comparisons never touch the rows themselves.
struct SortKey {
    uint64_t lead;
    uint32_t row;
};

// Verified rows sort by their verdict above the picture: the column's
// first (descending) order puts mismatches first, matches last before the
// rows no checksum file spoke of.
uint64_t VerdictRank(const FileRow& r)
{
    if (!r.verdict) return 0;
    switch (*r.verdict) {
    case EntryVerdict::Match: return 1;
    case EntryVerdict::Unreadable: return 2;
    case EntryVerdict::Missing: return 3;
    case EntryVerdict::Mismatch: return 4;
    }
    return 0;
}

// A size text as the number it shows; past the largest 64-bit number, or
// not digits at all (never written so), it sorts after every number.
uint64_t SizeValue(const std::string& text)
{
    uint64_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return UINT64_MAX;
        const auto digit = static_cast<uint64_t>(ch - '0');
        if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

uint64_t LeadOf(const FileRow& r, int c)
{
    if (c == ColChk1) return r.checked ? 1 : 0;
    if (c == ColImage1)
        return VerdictRank(r) << 32 | static_cast<uint64_t>(static_cast<int64_t>(r.icon) - INT32_MIN);
    // Sizes as numbers: 3 before 12 before 1048576. Equal numbers fall back
    // to their texts, so a row not yet given its size (empty) comes before 0.
    if (c == clSize) return SizeValue(r.size);
    const std::string& text = *TextOf(r, c);
    uint64_t lead = 0;
    for (size_t i = 0; i < 8; ++i) {
        lead = lead << 8 | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0u);
    }
    return lead;
}

// Puts item order[k] at k, for the first order.size() items.
void PermuteRows(std::vector<FileRow>& rows, std::vector<std::string>& paths, const std::vector<SortKey>& order)
{
    const auto permute = [&](auto& items) {
        std::remove_reference_t<decltype(items)> moved;
        moved.reserve(order.size());
        for (const SortKey& k : order) moved.push_back(std::move(items[k.row]));
        std::move(moved.begin(), moved.end(), items.begin());
    };
    permute(rows);
    // Paths move with their rows (a StorList shorter than the rows would
    // already have broken that tie, and is left alone).
    if (paths.size() >= order.size()) permute(paths);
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

    std::vector<SortKey> order(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) order[i] = {LeadOf(rows_[i], column), static_cast<uint32_t>(i)};
    const bool text = column >= clName;
    // Equal keys keep their order: ties go by row number.
    std::sort(order.begin(), order.end(), [&](const SortKey& x, const SortKey& y) {
        int cmp = (x.lead > y.lead) - (x.lead < y.lead);
        if (cmp == 0 && text) cmp = TextOf(rows_[x.row], column)->compare(*TextOf(rows_[y.row], column));
        if (cmp != 0) return ascending ? cmp < 0 : cmp > 0;
        return x.row < y.row;
    });
    PermuteRows(rows_, StorList, order);
}

}  // namespace kelvash
