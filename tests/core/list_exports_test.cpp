/*
 * Tests the list exports against hand-built expected bytes. ListAsText must give a byte-order
 * mark, then each FileRow as a UTF-16LE line of cells in column index order, quoting any cell that
 * needs it. ListAsHtml must give a fixed table start, a header row, one row per file in the given
 * ListColumn order and widths, and an end, with names and captions escaped. HashColumnWidth is
 * checked against a table that needs one width for each entry of Algorithms().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/list_exports.h"

namespace kelvash {
namespace {

// UTF-16 text as the little-endian bytes of the file.
std::string Le(std::u16string_view text)
{
    // Each UTF-16 code unit is written low byte first, so u'A' (0x0041) gives "\x41\x00", and a
    // surrogate pair, being two units, gives four bytes.
    std::string out;
    for (const char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// FF FE is the UTF-16 little-endian byte order mark that every text export starts with, even an
// empty one.
const std::string kBom = "\xFF\xFE";

TEST(ListAsText, RowsInColumnIndexOrderAsUtf16)
{
    const struct {
        const char* what;
        std::vector<FileRow> rows;
        std::u16string lines;
    } cases[] = {
        {"the plain row", {{false, 10, "readme.txt", "1A2B3C4D", "1234"}}, u"False,10,readme.txt,1A2B3C4D,1234\r\n"},
        {"a checked row, no digest", {{true, 24, "x", "", "0"}}, u"True,24,x,,0\r\n"},
        {"rows top to bottom",
         {{false, 5, "b.jpg", "BB", "2"}, {true, 6, "a.html", "AA", "1"}},
         u"False,5,b.jpg,BB,2\r\nTrue,6,a.html,AA,1\r\n"},
        {"a Japanese name, two bytes a character",
         {{false, 14, "\xE3\x81\x82\xE3\x81\x84.txt", "00", "3"}}, u"False,14,\u3042\u3044.txt,00,3\r\n"},
        {"a character beyond the BMP as a surrogate pair",
         {{false, 14, "\xF0\x9F\x98\x80", "00", "3"}}, u"False,14,\U0001F600,00,3\r\n"},
        {"a name that is not UTF-8 as the list shows it",
         {{false, 14, "a\xFF\xFE" "b", "00", "3"}}, u"False,14,a\uFFFD\uFFFDb,00,3\r\n"},
        {"a comma puts the cell in quotes", {{false, 14, "a,b.txt", "00", "3"}},
         u"False,14,\"a,b.txt\",00,3\r\n"},
        {"a double quote is doubled, the cell quoted", {{false, 14, "say \"hi\".txt", "00", "3"}},
         u"False,14,\"say \"\"hi\"\".txt\",00,3\r\n"},
        {"a line break inside a name stays inside its cell", {{false, 14, "two\nlines", "00", "3"}},
         u"False,14,\"two\nlines\",00,3\r\n"},
        {"semicolons and apostrophes are left alone", {{false, 14, "it's;ok", "00", "3"}},
         u"False,14,it's;ok,00,3\r\n"},
    };
    // The expected bytes are the mark followed by the case's lines in little-endian order; c.what
    // names the case that fails.
    for (const auto& c : cases) EXPECT_EQ(ListAsText(c.rows), kBom + Le(c.lines)) << c.what;
}

TEST(ListAsText, AnEmptyListIsTheByteOrderMarkAlone)
{
    EXPECT_EQ(ListAsText({}), kBom);
}

TEST(ListAsText, TheSeparatorDecidesTheQuoting)
{
    const std::vector<FileRow> rows = {{false, 1, "a,b;c", "00", "3"}};
    // The cell is quoted because it holds the separator ';'. Under the default separator,
    // "it's;ok" in the table above stays bare.
    EXPECT_EQ(ListAsText(rows, ';'), kBom + Le(u"False;1;\"a,b;c\";00;3\r\n"));
}

const std::string kTableStart =
    "<html><head><meta charset=\"utf-8\"></head><body><table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\" "
    "border=\"1\" style=\"border-collapse: collapse; border: 1px solid #666666\">\r\n";
const std::string kFont =
    "<font color=\"#000000\" face=\"Verdana, Tahoma, Arial, Helvetica, sans-serif\" style=\"font-size: 10px\">\r\n";

std::string HeaderCell(int width, const std::string& caption)
{
    // The caption is bold inside the font wrapper, with each tag on its own CRLF-ended line.
    return "<td bgcolor=\"#ffffff\" width=\"" + std::to_string(width) + "\">\r\n" + kFont + "<b>\r\n" + caption +
           "\r\n</b>\r\n</font>\r\n</td>\r\n";
}

std::string DataCell(const std::string& align, int width, const std::string& text)
{
    // Alignment is per column: center for the flag and number, left for name and digest, right for
    // size.
    return "<td bgcolor=\"#ffffff\" align=\"" + align + "\" width=\"" + std::to_string(width) + "\">\r\n" + kFont +
           text + "\r\n</font>\r\n</td>\r\n";
}

std::string DefaultHeader()
{
    // These are the widths and captions of ListColumns() in index order; the tests that keep the
    // default columns depend on exactly these.
    return "<tr>\r\n" + HeaderCell(21, "CH") + HeaderCell(22, "Ic") + HeaderCell(109, "ファイル名") +
           HeaderCell(99, "Hash") + HeaderCell(63, "サイズ") + "</tr>\r\n";
}

const std::string kEnd = "</table>\r\n</body></html>\r\n\r\n";

TEST(ListAsHtml, AnEmptyListIsTheTableStartTheHeaderAndTheEnd)
{
    // With no rows, nothing comes between the header and the end.
    EXPECT_EQ(ListAsHtml({}, ListColumns()), kTableStart + DefaultHeader() + kEnd);
}

TEST(ListAsHtml, OneRowLineByLine)
{
    const std::vector<FileRow> rows = {{true, 10, "readme.txt", "1A2B3C4D", "1234"}};
    const std::string row = "<tr>\r\n" + DataCell("center", 21, "True") + DataCell("center", 22, "10") +
                            DataCell("left", 109, "readme.txt") + DataCell("left", 99, "1A2B3C4D") +
                            DataCell("right", 63, "1234") + "</tr>\r\n";
    EXPECT_EQ(ListAsHtml(rows, ListColumns()), kTableStart + DefaultHeader() + row + kEnd);
}

TEST(ListAsHtml, CellsFollowTheColumnsPlacesAndWidths)
{
    // The digest column dragged to the front and widened.
    std::vector<ListColumn> columns = ListColumns();
    // std::rotate moves the element at clHash to the front and keeps the rest in order: CH, Ic,
    // name, Hash, size becomes Hash, CH, Ic, name, size.
    std::rotate(columns.begin(), columns.begin() + clHash, columns.begin() + clHash + 1);
    // After the rotation, index 0 is the digest column, so 750 must show in both its header and
    // its data cell.
    columns[0].width = 750;
    const std::vector<FileRow> rows = {{false, 6, "a.html", "AA", "1"}};
    const std::string header = "<tr>\r\n" + HeaderCell(750, "Hash") + HeaderCell(21, "CH") + HeaderCell(22, "Ic") +
                               HeaderCell(109, "ファイル名") + HeaderCell(63, "サイズ") + "</tr>\r\n";
    const std::string row = "<tr>\r\n" + DataCell("left", 750, "AA") + DataCell("center", 21, "False") +
                            DataCell("center", 22, "6") + DataCell("left", 109, "a.html") +
                            DataCell("right", 63, "1") + "</tr>\r\n";
    EXPECT_EQ(ListAsHtml(rows, columns), kTableStart + header + row + kEnd);
}

TEST(ListAsHtml, NamesAndCaptionsAreEscaped)
{
    std::vector<ListColumn> columns = ListColumns();
    // Markup in a caption must come out as text, the same as markup in a name.
    columns[clName].caption = "<i>name</i>";
    const std::vector<FileRow> rows = {
        {false, 14, "<script>alert(\"x\")</script>&amp;.txt", "00", "3"},
        {false, 14, "a\xFF<b>", "00", "3"},
    };
    const std::string html = ListAsHtml(rows, columns);
    // The escaped name sits alone between CRLFs, and the "&amp;" already in it is escaped again to
    // "&amp;amp;".
    EXPECT_NE(html.find("\r\n&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;amp;.txt\r\n"), std::string::npos);
    // The stray byte 0xFF becomes U+FFFD (EF BF BD in UTF-8) and the "<b>" after it is escaped.
    EXPECT_NE(html.find("\r\na\xEF\xBF\xBD&lt;b&gt;\r\n"), std::string::npos);
    EXPECT_NE(html.find("\r\n&lt;i&gt;name&lt;/i&gt;\r\n"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    // A raw "<b>" at the end of the second name would be followed by the cell's "\r\n</font>" and
    // form this pattern; real header bold tags are followed by a caption, not '<'.
    EXPECT_EQ(html.find("<b>\r\n<"), std::string::npos);
}

}  // namespace
}  // namespace kelvash

namespace kelvash {
namespace {

// The window's "Hash" column widths, which the HTML export states too.
TEST(HashColumnWidth, FitsEachAlgorithmsDigest)
{
    const std::pair<AlgorithmId, int> widths[] = {
        {AlgorithmId::Crc32, 70},  {AlgorithmId::Md5, 230},    {AlgorithmId::Ripemd128, 230},
        {AlgorithmId::Ripemd160, 280}, {AlgorithmId::Sha1, 280}, {AlgorithmId::Sha256, 450},
        {AlgorithmId::Sha384, 670}, {AlgorithmId::Sha512, 750}, {AlgorithmId::Tiger, 360},
        {AlgorithmId::Blake3, 450},
        {AlgorithmId::Sha3_256, 450}, {AlgorithmId::Sha3_512, 750}, {AlgorithmId::Blake2b, 750},
        {AlgorithmId::Xxh128, 230},
    };
    // The table must hold as many entries as Algorithms(), so an algorithm without a width stops
    // the test here.
    ASSERT_EQ(std::size(widths), Algorithms().size());
    // cliName labels the algorithm whose width differs.
    for (const auto& [id, width] : widths) EXPECT_EQ(HashColumnWidth(id), width) << AlgorithmOf(id).cliName;
}

}  // namespace
}  // namespace kelvash
