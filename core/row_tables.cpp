/*
 * Builds both tables with BuildText, measuring names in display columns (ShownName, DisplayWidth)
 * and digests and sizes in bytes. HeaderWord pads each header word to its column.
 */
#include "core/row_tables.h"

#include <algorithm>

#include "core/display_text.h"
#include "core/display_width.h"
#include "core/text_sink.h"

namespace kelvash {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A header word followed by the spaces that widen it to a column of width.
void HeaderWord(TextSink& out, std::string_view word, size_t width)
{
    out.Add(word);
    // A column narrower than its word, such as a 3-character size under "Size", leaves the header
    // wider than the rule and data below it.
    if (width > word.size()) out.Repeat(' ', width - word.size());
}

}  // namespace

std::string SelectionTable(const FileRow& row)
{
    std::string store;
    const std::string_view name = ShownName(row.name, store);
    const size_t a = DisplayWidth(name), b = row.hash.size(), c = row.size.size();
    return BuildText([&](TextSink& out) {
        HeaderWord(out, "File", a);
        out.Add(' ');
        HeaderWord(out, "Hash", b);
        out.Add(' ');
        HeaderWord(out, "Size", c);
        out.Add(kLineEnd);

        out.Repeat('-', a);
        out.Add(' ');
        out.Repeat('-', b);
        out.Add(' ');
        out.Repeat('-', c);
        out.Add(kLineEnd);

        out.Add(name);
        out.Add(' ');
        out.Add(row.hash);
        out.Add(' ');
        out.Add(row.size);
        out.Add(kLineEnd);

        // With a name of 5 columns, a 64-character digest and a size of 3, the data line is
        // 5+1+64+1+3 = 74 wide, and so is this rule.
        out.Repeat('-', a + b + c + 2);
        out.Add(kLineEnd);
    });
}

std::string CheckedRowsTable(const std::vector<FileRow>& rows)
{
    // The columns fit every listed row, checked or not.
    size_t w = 0, h = 0;
    std::string store;
    for (const FileRow& row : rows) {
        w = std::max(w, DisplayWidth(ShownName(row.name, store)));
        h = std::max(h, row.hash.size());
    }
    constexpr size_t kSizeField = 8;
    return BuildText([&](TextSink& out) {
        HeaderWord(out, "File", w);
        out.Add(' ');
        HeaderWord(out, "Hash", h);
        out.Add(" Size    ");
        out.Add(kLineEnd);

        out.Repeat('-', w + 1);
        out.Add(' ');
        out.Repeat('-', h + 1);
        out.Add(' ');
        out.Repeat('-', 9);
        out.Add(kLineEnd);

        std::string rowStore;
        for (const FileRow& row : rows) {
            if (!row.checked) continue;
            const std::string_view name = ShownName(row.name, rowStore);
            out.Add(name);
            // This never goes below zero, because w is the widest name over all rows. The extra
            // column is the gap before the digest.
            out.Repeat(' ', w + 1 - DisplayWidth(name));
            out.Add(row.hash);
            out.Repeat(' ', h + 1 - row.hash.size());
            // Right-aligns the size in 8 places: "1,234" gets 3 spaces, and a size of 8 characters
            // or more gets none.
            if (row.size.size() < kSizeField) out.Repeat(' ', kSizeField - row.size.size());
            out.Add(row.size);
            out.Add(kLineEnd);
        }

        out.Repeat('-', w + h + 12);
        out.Add(kLineEnd);
    });
}

}  // namespace kelvash
