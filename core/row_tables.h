// The small fixed-width tables of list rows that go to the clipboard or a
// text file: the selected row, and the checked rows. Texts are UTF-8, every
// line ends with CR LF (the last too). Names are shown as the list shows
// them (NameAsListed: one line, no tab) and measured in display columns
// (DisplayWidth).
#pragma once

#include <string>
#include <vector>

#include "core/file_rows.h"

namespace kelvash {

// Four lines for one row: a header ("File", "Hash", "Size", each padded to
// its column when the column is wider), a rule of hyphens under each of the
// three texts, the name, digest and size separated by one space, and a
// closing rule as wide as that data line.
std::string SelectionTable(const FileRow& row);

// The checked rows of rows, top to bottom: a header, a rule, one line per
// checked row (name and digest left-aligned in columns one wider than the
// widest name and digest of ALL rows, checked or not; the size
// right-aligned in 8 places, a longer size written whole), and a closing
// line of hyphens. No checked row gives the three lines without data.
std::string CheckedRowsTable(const std::vector<FileRow>& rows);

}  // namespace kelvash
