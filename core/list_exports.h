// The whole list as a file: comma-separated UTF-16LE text and an HTML
// table. Every row and every column is written, each cell as the list
// shows it: the check column "True" or "False", the icon as its number,
// the name as DisplayText shows it, the digest and the size text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/file_rows.h"
#include "digest/algorithms.h"
#include "translations/translate.h"

namespace kelvash {

enum class CellAlign { Left, Center, Right };

// The columns' header captions by index, as source texts.
inline constexpr const char* kColumnCaptions[kColumnCount] = {"CH", "Ic", TEXT_NOOP("core", "ファイル名"), "Hash",
                                                              TEXT_NOOP("core", "サイズ")};

// The caption of column index in the interface's language.
inline const char* ColumnCaption(int index) { return texts::Translate("core", kColumnCaptions[index]); }

// One column of the list as the HTML table shows it.
struct ListColumn {
    int index;              // Column: which cell of a row
    int width;              // present width in pixels
    std::string caption;    // header caption, UTF-8
    CellAlign align;
};

// The five columns in index order with the captions, alignments and widths
// the window opens with ("CH", "Ic", "ファイル名", "Hash", "サイズ").
std::vector<ListColumn> ListColumns();

// The width the "Hash" column takes for an algorithm's digests.
int HashColumnWidth(AlgorithmId algorithm);

// Bytes FF FE, then per row its five cells in index order, separated by
// separator (an ASCII character) and ended by CR LF, all UTF-16LE. A cell
// holding the separator, a double quote, CR or LF is put in double quotes,
// and a double quote in it is doubled. No header line; no rows give the two
// bytes FF FE alone.
std::string ListAsText(const std::vector<FileRow>& rows, char separator = ',');

// An HTML document (UTF-8, declared in its first line) with one table: a
// header row of the captions, then one table row per row, the cells in the
// order of columns (their places on screen). Cell texts and captions are
// escaped (& < > "). Lines end with CR LF and the document with an empty
// line.
std::string ListAsHtml(const std::vector<FileRow>& rows, const std::vector<ListColumn>& columns);

}  // namespace kelvash
