/*
 * Writes the whole list in two forms through the sink that BuildText gives. ListAsText writes
 * UTF-16LE separated text after a byte-order mark, and ListAsHtml writes a UTF-8 table with one
 * cell per column and row. Both take a cell's text from CellView, turning UTF-8 into UTF-16 units
 * or escaping it for HTML as they write.
 */
#include "core/list_exports.h"

#include <charconv>

#include "core/display_text.h"
#include "core/text_sink.h"

namespace kelvash {

namespace {

// The HTML lines end with these two bytes. The text export writes CR and LF as UTF-16 units of its
// own.
constexpr std::string_view kLineEnd = "\r\n";

// A cell's text as a view; store keeps it when it had to be made.
std::string_view CellView(const FileRow& row, int column, std::string& store)
{
    // Text cells are views into the row. The icon number and the shown name are built in store, so
    // a view lasts only until the next call with the same store, and each caller uses it at once.
    // An unknown column gives an empty cell.
    switch (column) {
    case ColChk1: return row.checked ? "True" : "False";
    case ColImage1: {
        char digits[16];
        // Decimal digits, for example icon 3 gives "3".
        const auto end = std::to_chars(digits, digits + sizeof digits, row.icon).ptr;
        store.assign(digits, end);
        return store;
    }
    case clName: return ShownText(row.name, store);
    case clHash: return row.hash;
    case clSize: return row.size;
    default: return {};
    }
}

// ---- UTF-16LE text --------------------------------------------------------

void AddUnit(TextSink& out, char16_t unit)
{
    // The low byte comes first, so 'A' (0x0041) becomes the bytes 41 00.
    const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    out.Add(std::string_view(bytes, 2));
}

// Valid UTF-8 (as ShownText gives it) as UTF-16LE.
void AddUtf16(TextSink& out, std::string_view utf8)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        char32_t c = s[i];
        size_t len = 1;
        // The lead byte's length bits are masked off, and each continuation byte adds six bits.
        // For example, "é" is C3 A9: 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        if (c >= 0xF0) {
            c &= 0x07;
            len = 4;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            len = 2;
        }
        // The i + k < n test stops at the end of the text if a sequence is cut short.
        for (size_t k = 1; k < len && i + k < n; ++k) c = (c << 6) | (s[i + k] & 0x3F);
        i += len;
        // Code points above U+FFFF become a surrogate pair. For example, U+1F600 less 0x10000 is
        // 0xF600, which gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            AddUnit(out, static_cast<char16_t>(0xD800 + (c >> 10)));
            AddUnit(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            AddUnit(out, static_cast<char16_t>(c));
        }
    }
}

void AddQuotedCell(TextSink& out, std::string_view text, char separator)
{
    // Line breaks are quoted too: a name holding one would otherwise split
    // its row in two for any reader of the file.
    const char special[] = {'"', '\r', '\n', separator, '\0'};
    const bool quote = text.find_first_of(special) != std::string_view::npos;
    if (!quote) {
        AddUtf16(out, text);
        return;
    }
    AddUnit(out, u'"');
    // Each quote is written doubled between the plain stretches, so a"b becomes "a""b".
    for (size_t start = 0;;) {
        const size_t q = text.find('"', start);
        // When no quote is left, npos as the length takes the rest of the text.
        AddUtf16(out, text.substr(start, q == std::string_view::npos ? q : q - start));
        if (q == std::string_view::npos) break;
        AddUnit(out, u'"');
        AddUnit(out, u'"');
        start = q + 1;
    }
    AddUnit(out, u'"');
}

// ---- HTML -----------------------------------------------------------------

void AddEscaped(TextSink& out, std::string_view text)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        // Plain text between escaped characters goes out in one Add, not byte by byte.
        out.Add(text.substr(from, i - from));
        out.Add(entity);
        from = i + 1;
    }
    out.Add(text.substr(from));
}

void AddNumber(TextSink& out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.Add(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void AddLine(TextSink& out, std::string_view line)
{
    out.Add(line);
    out.Add(kLineEnd);
}

// Every cell's text, header or data, sits inside this font element.
constexpr std::string_view kFontLine =
    R"(<font color="#000000" face="Verdana, Tahoma, Arial, Helvetica, sans-serif" style="font-size: 10px">)";

std::string_view AlignName(CellAlign align)
{
    switch (align) {
    case CellAlign::Center: return "center";
    case CellAlign::Right: return "right";
    default: return "left";
    }
}

}  // namespace

std::vector<ListColumn> ListColumns()
{
    // Columns are listed in index order. Each entry's index field is what ListAsHtml uses to pick
    // the cell.
    return {
        {ColChk1, 21, ColumnCaption(ColChk1), CellAlign::Center},
        {ColImage1, 22, ColumnCaption(ColImage1), CellAlign::Center},
        {clName, 109, ColumnCaption(clName), CellAlign::Left},
        {clHash, 99, ColumnCaption(clHash), CellAlign::Left},
        {clSize, 63, ColumnCaption(clSize), CellAlign::Right},
    };
}

int HashColumnWidth(AlgorithmId algorithm)
{
    switch (algorithm) {
    case AlgorithmId::Crc32: return 70;
    // The newer algorithms take the width of the older digest of their length.
    case AlgorithmId::Md5:
    case AlgorithmId::Ripemd128:
    case AlgorithmId::Xxh128: return 230;
    case AlgorithmId::Ripemd160:
    case AlgorithmId::Sha1: return 280;
    case AlgorithmId::Sha256:
    case AlgorithmId::Blake3:
    case AlgorithmId::Sha3_256: return 450;
    case AlgorithmId::Sha384: return 670;
    case AlgorithmId::Sha512:
    case AlgorithmId::Sha3_512:
    case AlgorithmId::Blake2b: return 750;
    case AlgorithmId::Tiger: return 360;
    }
    // Reached for any algorithm not named above. 99 is also the width ListColumns gives the hash
    // column.
    return 99;
}

std::string ListAsText(const std::vector<FileRow>& rows, char separator)
{
    return BuildText([&](TextSink& out) {
        // The byte-order mark is written as two raw bytes, not through AddUnit.
        out.Add("\xFF\xFE");
        std::string store;
        for (const FileRow& row : rows) {
            for (int c = 0; c < kColumnCount; ++c) {
                // The separator is ASCII, so its byte value is also its UTF-16 unit.
                if (c > 0) AddUnit(out, static_cast<char16_t>(separator));
                AddQuotedCell(out, CellView(row, c, store), separator);
            }
            AddUnit(out, u'\r');
            AddUnit(out, u'\n');
        }
    });
}

std::string ListAsHtml(const std::vector<FileRow>& rows, const std::vector<ListColumn>& columns)
{
    return BuildText([&](TextSink& out) {
        AddLine(out, R"(<html><head><meta charset="utf-8"></head><body><table width="100%" cellspacing="0" )"
                     R"(cellpadding="1" border="1" style="border-collapse: collapse; border: 1px solid #666666">)");
        AddLine(out, "<tr>");
        // Header cells have no align attribute; only data cells do.
        for (const ListColumn& column : columns) {
            out.Add(R"(<td bgcolor="#ffffff" width=")");
            AddNumber(out, column.width);
            AddLine(out, R"(">)");
            AddLine(out, kFontLine);
            AddLine(out, "<b>");
            AddEscaped(out, column.caption);
            // The text ends its own line so the closing tags each start a new line.
            out.Add(kLineEnd);
            AddLine(out, "</b>");
            AddLine(out, "</font>");
            AddLine(out, "</td>");
        }
        AddLine(out, "</tr>");
        std::string store;
        for (const FileRow& row : rows) {
            AddLine(out, "<tr>");
            // Cells follow the order of columns, the on-screen order, and column.index picks which
            // field of the row is shown.
            for (const ListColumn& column : columns) {
                out.Add(R"(<td bgcolor="#ffffff" align=")");
                out.Add(AlignName(column.align));
                out.Add(R"(" width=")");
                AddNumber(out, column.width);
                AddLine(out, R"(">)");
                AddLine(out, kFontLine);
                AddEscaped(out, CellView(row, column.index, store));
                out.Add(kLineEnd);
                AddLine(out, "</font>");
                AddLine(out, "</td>");
            }
            AddLine(out, "</tr>");
        }
        AddLine(out, "</table>");
        AddLine(out, "</body></html>");
        // This extra line end is the empty line that closes the document.
        out.Add(kLineEnd);
    });
}

}  // namespace kelvash
