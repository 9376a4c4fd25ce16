/*
 * Tests for the text tables built from file rows: DisplayWidth counts terminal columns,
 * SelectionTable lays out one row, CheckedRowsTable sizes its columns from every row but writes
 * only checked ones, and NameAsListed turns control characters and bytes that are not UTF-8 into
 * printable text. Each table is a run of lines ending in CRLF: a header, a rule of dashes, the
 * data lines and a closing line of dashes. Rows come from the Row helper, and the tests split
 * tables back into lines to compare them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/display_text.h"
#include "core/display_width.h"
#include "core/row_tables.h"

namespace kelvash {
namespace {

// Builds a FileRow in its field order; the second field is 14 in every row these tests make.
FileRow Row(std::string name, std::string hash, std::string size, bool checked = false)
{
    return {checked, 14, std::move(name), std::move(hash), std::move(size)};
}

TEST(DisplayWidth, CountsWideAndFullwidthCharactersTwice)
{
    // A wide or fullwidth character counts two columns; halfwidth kana, é and U+FFFD count one.
    // For 漢字.txt that is 2 + 2 + 4 = 8.
    const struct {
        const char* text;
        size_t width;
    } cases[] = {
        {"", 0},
        {"readme.txt", 10},
        {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A", 10},  // あいうえお
        {"\xE6\xBC\xA2\xE5\xAD\x97.txt", 8},                                    // 漢字.txt
        {"\xEF\xBC\xA1", 2},                                                    // fullwidth Ａ
        {"\xEF\xBD\xB1\xEF\xBD\xB2", 2},                                        // halfwidth ｱｲ: one each
        {"\xC3\xA9", 1},                                                        // é
        {"\xEF\xBF\xBD", 1},                                                    // U+FFFD (ambiguous)
        {"\xF0\x9F\x98\x80", 2},                                                // emoji, wide
    };
    // Streaming the input names the failing case in the message.
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

// The name column is as wide as the name, never padded to the word File. So "ab FF 7" gets a rule
// of 2, 2 and 1 dashes and a closing line of 2+1+2+1+1 = 7 dashes.
TEST(SelectionTable, TheFourLinesOfOneRow)
{
    const struct {
        const char* what;
        FileRow row;
        const char* table;
    } cases[] = {
        {"header words over their columns", Row("readme.txt", "1A2B3C4D", "1234"),
         "File       Hash     Size\r\n"
         "---------- -------- ----\r\n"
         "readme.txt 1A2B3C4D 1234\r\n"
         "------------------------\r\n"},
        {"a name shorter than File pushes the header right", Row("ab", "FF", "7"),
         "File Hash Size\r\n"
         "-- -- -\r\n"
         "ab FF 7\r\n"
         "-------\r\n"},
        {"a Japanese name of five characters takes ten places",
         Row("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A", "1A2B3C4D", "56789"),
         "File       Hash     Size \r\n"
         "---------- -------- -----\r\n"
         "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A 1A2B3C4D 56789\r\n"
         "-------------------------\r\n"},
        {"no digest", Row("x.bin", "", "0"),
         "File  Hash Size\r\n"
         "-----  -\r\n"
         "x.bin  0\r\n"
         "--------\r\n"},
        {"a name that is not UTF-8 as the list shows it", Row("a\xFF.txt", "00", "12"),
         "File   Hash Size\r\n"
         "------ -- --\r\n"
         "a\xEF\xBF\xBD.txt 00 12\r\n"
         "------------\r\n"},
    };
    // Each expected table is compared whole, byte for byte, CRLFs included.
    for (const auto& c : cases) EXPECT_EQ(SelectionTable(c.row), c.table) << c.what;
}

// The widths come from every row, checked or not. The size is right-aligned in eight places, as "
// 1" shows. A longer size, such as 1234567890, is written whole.
TEST(CheckedRowsTable, ColumnsFitAllRowsAndOnlyCheckedRowsAreWritten)
{
    const struct {
        const char* what;
        std::vector<FileRow> rows;
        const char* table;
    } cases[] = {
        {"the two rows of the example, the first checked",
         {Row("readme.txt", "1A2B3C4D", "1234", true), Row("setup.exe", "5E6F7A8B", "56789")},
         "File       Hash     Size    \r\n"
         "----------- --------- ---------\r\n"
         "readme.txt 1A2B3C4D     1234\r\n"
         "------------------------------\r\n"},
        {"an unchecked row sets the widths",
         {Row("a.txt", "AB", "1", true), Row("much-longer-name.bin", "1234567890", "2")},
         "File                 Hash       Size    \r\n"
         "--------------------- ----------- ---------\r\n"
         "a.txt                AB                1\r\n"
         "------------------------------------------\r\n"},
        {"no checked row: header, rule and closing line",
         {Row("readme.txt", "1A2B3C4D", "1234"), Row("setup.exe", "5E6F7A8B", "56789")},
         "File       Hash     Size    \r\n"
         "----------- --------- ---------\r\n"
         "------------------------------\r\n"},
        {"no rows at all", {},
         "File Hash Size    \r\n"
         "- - ---------\r\n"
         "------------\r\n"},
        {"a size over eight digits is written whole",
         {Row("big.iso", "DEADBEEF", "1234567890", true), Row("s", "00000000", "5", true)},
         "File    Hash     Size    \r\n"
         "-------- --------- ---------\r\n"
         "big.iso DEADBEEF 1234567890\r\n"
         "s       00000000        5\r\n"
         "---------------------------\r\n"},
        {"a Japanese name pads by display width",
         {Row("\xE6\xBC\xA2\xE5\xAD\x97", "AA", "1", true), Row("abcdef", "BB", "22", true)},
         "File   Hash Size    \r\n"
         "------- --- ---------\r\n"
         "\xE6\xBC\xA2\xE5\xAD\x97   AA        1\r\n"
         "abcdef BB       22\r\n"
         "--------------------\r\n"},
    };
    // The description names the case that fails.
    for (const auto& c : cases) EXPECT_EQ(CheckedRowsTable(c.rows), c.table) << c.what;
}

// Checking a row must leave the header, the rule and the closing line as they were, since the
// widths do not depend on which rows are checked.
TEST(CheckedRowsTable, CheckingRowsChangesOnlyTheDataLines)
{
    std::vector<FileRow> rows = {Row("one.txt", "11", "1"), Row("a-long-name.txt", "2222", "22")};
    const std::string none = CheckedRowsTable(rows);
    rows[0].checked = true;
    const std::string first = CheckedRowsTable(rows);
    // Splits a table at each CRLF; every line the tables write ends in one.
    const auto lines = [](const std::string& t) {
        std::vector<std::string> out;
        for (size_t at = 0; at < t.size();) {
            const size_t end = t.find("\r\n", at);
            out.push_back(t.substr(at, end - at));
            at = end + 2;
        }
        return out;
    };
    const auto a = lines(none), b = lines(first);
    ASSERT_EQ(a.size(), 3u);
    // With nothing checked there are three lines; one checked row adds one data line.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    // The closing line moves from index 2 to index 3 but stays the same.
    EXPECT_EQ(a[2], b[3]);
    // The name column is 15 wide, set by a-long-name.txt: "one.txt" plus 9 spaces makes 16 places.
    // The hash column is 4 wide, set by 2222, so "11" is followed by 3 spaces, and "1" is
    // right-aligned in 8 places.
    EXPECT_EQ(b[2], "one.txt         11          1");
}

// A name on Linux may hold a line break, a tab or another control
// character: the tables write it as the list shows it (its pictures, one
// column each), so every row stays one line and the columns stay aligned.
TEST(RowTables, ANameWithLineBreaksOrTabsStaysOnItsLine)
{
    // Each control character becomes a picture one column wide, and the byte 0xFF becomes U+FFFD.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"two\nlines.txt", "two\xE2\x90\x8Alines.txt"},
        {"tab\there", "tab\xE2\x90\x89here"},
        {"crlf\r\n.txt", "crlf\xE2\x90\x8D\xE2\x90\x8A.txt"},
        {"bell\a del\x7F", "bell\xE2\x90\x87 del\xE2\x90\xA1"},
        {"esc\x1B[31mred", "esc\xE2\x90\x9B[31mred"},
        {"\xFF\n\xE3\x81\x82", "\xEF\xBF\xBD\xE2\x90\x8A\xE3\x81\x82"},  // not UTF-8, a break, あ
    };
    // Unlike the splitter above, this one stops when no CRLF is left, so trailing text without one
    // is not counted as a line.
    const auto lines = [](const std::string& table) {
        std::vector<std::string> out;
        for (size_t at = 0; at < table.size();) {
            const size_t end = table.find("\r\n", at);
            if (end == std::string::npos) break;
            out.push_back(table.substr(at, end - at));
            at = end + 2;
        }
        return out;
    };
    // An ordinary name leads the list, so the columns of the odd names are checked against it.
    std::vector<FileRow> rows{Row("plain.txt", "1A2B3C4D", "5", true)};
    for (const auto& c : cases) {
        EXPECT_EQ(NameAsListed(c.name), c.shown) << c.name;
        const std::string table = SelectionTable(Row(c.name, "1A2B3C4D", "5"));
        const std::vector<std::string> selection = lines(table);
        // Four lines prove that no raw break split the row.
        ASSERT_EQ(selection.size(), 4u) << table;
        EXPECT_EQ(selection[2], std::string(c.shown) + " 1A2B3C4D 5");
        EXPECT_EQ(DisplayWidth(selection[1]), DisplayWidth(selection[2])) << "the rule is as wide as the row";
        rows.push_back(Row(c.name, "1A2B3C4D", "5", true));
    }
    const std::string table = CheckedRowsTable(rows);
    const std::vector<std::string> checked = lines(table);
    // Every row is checked, so each one adds a line to the header, the rule and the closing line.
    ASSERT_EQ(checked.size(), rows.size() + 3) << table;
    // A count of LF bytes equal to the line count means no raw line break was left in a name.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), static_cast<long>(rows.size() + 3)) << table;
    EXPECT_EQ(table.find('\t'), std::string::npos);
    // Every digest starts in the column of the header's "Hash".
    const size_t hashColumn = checked[0].find("Hash");
    // Skips the header, the rule and the closing line, and looks only at the data lines.
    for (size_t i = 2; i < checked.size() - 1; ++i) {
        const std::string& line = checked[i];
        // The header is ASCII, so the byte offset of "Hash" equals its column.
        EXPECT_EQ(DisplayWidth(line.substr(0, line.find("1A2B3C4D"))), hashColumn) << line;
    }
}

}  // namespace
}  // namespace kelvash
