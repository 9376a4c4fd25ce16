/*
 * Tests how FileTable sorts by column clicks, reads sizes as numbers, ignores columns outside the
 * table, and deletes, toggles and clears rows. MakeTable gives each row the path "/p/" + its name,
 * so after any reorder or delete ExpectPathsFollowRows can check that StorList moved in step with
 * the rows. Keys reads one column of every row as text, so an expected order can be written as a
 * list of strings. The sort tests rely on a fresh table having the size column as its sorted
 * column.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/file_rows.h"

namespace kelvash {
namespace {

// Five rows whose paths say which row they belong to.
FileTable MakeTable()
{
    // Fields in order: checked, icon, name, hash, size. Rows 0 and 3 share the size "20" so ties
    // appear. d.zip has an empty hash and size "0", and row 3's name starts with a multi-byte
    // UTF-8 character.
    const FileRow rows[] = {
        {false, 14, "b.txt", "BB", "20"},
        {true, 5, "a.jpg", "AA", "1000"},
        {false, 10, "C.txt", "CC", "3"},
        {true, 6, "\xE3\x81\x82.html", "9F", "20"},
        {false, 22, "d.zip", "", "0"},
    };
    FileTable table;
    // Row(i) indexes rows that already exist, so the five rows are appended before they are
    // assigned.
    table.AppendRows(5);
    for (int i = 0; i < 5; ++i) {
        table.Row(i) = rows[i];
        // Builds the path from the name so that ExpectPathsFollowRows can tie each path back to
        // its row.
        table.StorList.push_back("/p/" + rows[i].name);
    }
    return table;
}

// The key of each row in the column, as text, top to bottom.
std::vector<std::string> Keys(const FileTable& t, int column)
{
    std::vector<std::string> keys;
    for (int i = 0; i < t.RowCount(); ++i) {
        const FileRow& r = t.Row(i);
        switch (column) {
        case ColChk1: keys.push_back(r.checked ? "x" : "-"); break;
        case ColImage1: keys.push_back(std::to_string(r.icon)); break;
        case clName: keys.push_back(r.name); break;
        case clHash: keys.push_back(r.hash); break;
        // clSize and any other column fall here and read the size text.
        default: keys.push_back(r.size); break;
        }
    }
    return keys;
}

void ExpectPathsFollowRows(const FileTable& t)
{
    ASSERT_EQ(t.StorList.size(), static_cast<size_t>(t.RowCount()));
    // After a sort, row i's path must still be "/p/" + row i's name.
    for (int i = 0; i < t.RowCount(); ++i) EXPECT_EQ(t.StorList[static_cast<size_t>(i)], "/p/" + t.Row(i).name);
}

TEST(FileTableSort, ClicksAndDirections)
{
    using V = std::vector<std::string>;
    const struct {
        int column;
        V keys;
    } clicks[] = {
        {clSize, {"1000", "20", "20", "3", "0"}},        // sorted column at start: first click descends
        {clSize, {"0", "3", "20", "20", "1000"}},        // as numbers: 20 before 1000
        {ColImage1, {"22", "14", "10", "6", "5"}},       // icon column starts descending
        {ColImage1, {"5", "6", "10", "14", "22"}},
        {ColChk1, {"-", "-", "-", "x", "x"}},            // unchecked first
        {ColChk1, {"x", "x", "-", "-", "-"}},
        {clName, {"C.txt", "a.jpg", "b.txt", "d.zip", "\xE3\x81\x82.html"}},  // bytes, not letters
        {clSize, {"0", "3", "20", "20", "1000"}},        // back to size: its own direction, ascending
        {clHash, {"", "9F", "AA", "BB", "CC"}},
        {clHash, {"CC", "BB", "AA", "9F", ""}},
        {clName, {"C.txt", "a.jpg", "b.txt", "d.zip", "\xE3\x81\x82.html"}},
        {clName, {"\xE3\x81\x82.html", "d.zip", "b.txt", "a.jpg", "C.txt"}},
    };
    // A fresh table is sorted by size, so the first size click below descends rather than ascends.
    FileTable t = MakeTable();
    EXPECT_EQ(t.SortedColumn(), clSize);
    int step = 0;
    // Each click is checked three ways: its column's keys, that the sorted column became that
    // column, and that the paths moved with the rows. step names the failing click.
    for (const auto& c : clicks) {
        t.SortByColumnClick(c.column);
        EXPECT_EQ(Keys(t, c.column), c.keys) << "click " << step;
        EXPECT_EQ(t.SortedColumn(), c.column);
        ExpectPathsFollowRows(t);
        ++step;
    }
}

// Sizes as the list shows them (decimal digits) sort by their value, up to
// the largest 64-bit size; a row a fill has not reached yet (no size) comes
// before an empty file.
TEST(FileTableSort, SizesSortAsNumbers)
{
    using V = std::vector<std::string>;
    const struct {
        const char* what;
        V sizes;
        V ascending;
    } cases[] = {
        {"text order would put 12 after 1048576",
         {"1", "1048576", "12", "2147483648", "3"},
         {"1", "3", "12", "1048576", "2147483648"}},
        {"past 32 bits and at the 64-bit end",
         {"18446744073709551615", "5000000000", "4294967296", "4294967295", "18446744073709551614"},
         {"4294967295", "4294967296", "5000000000", "18446744073709551614", "18446744073709551615"}},
        {"no size yet, empty file, equal sizes",
         {"7", "0", "", "7", "10"},
         {"", "0", "7", "7", "10"}},
        {"same leading bytes, different lengths",
         {"123456789", "12345678", "1234567890", "123456780", "99999999"},
         {"12345678", "99999999", "123456780", "123456789", "1234567890"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileTable t;
        t.AppendRows(static_cast<int>(c.sizes.size()));
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            t.Row(static_cast<int>(i)).size = c.sizes[i];
            // The name and path use the same "row" + i, which is what ExpectPathsFollowRows
            // compares.
            t.Row(static_cast<int>(i)).name = "row" + std::to_string(i);
            t.StorList.push_back("/p/row" + std::to_string(i));
        }
        t.SortByColumnClick(clSize);  // the sorted column at start: descending
        // Reversing the ascending list gives the expected descending keys even with ties, because
        // only the key texts are compared.
        V descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Keys(t, clSize), descending);
        ExpectPathsFollowRows(t);
        t.SortByColumnClick(clSize);
        EXPECT_EQ(Keys(t, clSize), c.ascending);
        ExpectPathsFollowRows(t);
    }
}

// kColumnCount is one past the last column and -1 is below the first, so neither click changes the
// sorted column.
TEST(FileTableSort, ColumnOutsideTheTableIsIgnored)
{
    FileTable t = MakeTable();
    t.SortByColumnClick(kColumnCount);
    t.SortByColumnClick(-1);
    EXPECT_EQ(t.SortedColumn(), clSize);
    // This is MakeTable's insertion order, so neither click reordered any row.
    EXPECT_EQ(Keys(t, clName), (std::vector<std::string>{"b.txt", "a.jpg", "C.txt", "\xE3\x81\x82.html", "d.zip"}));
}

// Index 5 is one past the last of the five rows, so those calls fail and change nothing.
TEST(FileTableRows, DeleteToggleAndClear)
{
    FileTable t = MakeTable();
    EXPECT_FALSE(t.DeleteRow(5));
    EXPECT_FALSE(t.DeleteRow(-1));
    EXPECT_FALSE(t.ToggleChecked(5));
    // Deleting row 1 removes a.jpg and its path together.
    ASSERT_TRUE(t.DeleteRow(1));
    EXPECT_EQ(Keys(t, clName), (std::vector<std::string>{"b.txt", "C.txt", "\xE3\x81\x82.html", "d.zip"}));
    ExpectPathsFollowRows(t);

    ASSERT_TRUE(t.ToggleChecked(0));
    EXPECT_TRUE(t.Row(0).checked);
    // A second toggle restores the original value.
    ASSERT_TRUE(t.ToggleChecked(0));
    EXPECT_FALSE(t.Row(0).checked);

    t.SetAllChecked(true);
    EXPECT_EQ(Keys(t, ColChk1), (std::vector<std::string>{"x", "x", "x", "x"}));
    t.SetAllChecked(false);
    EXPECT_EQ(Keys(t, ColChk1), (std::vector<std::string>{"-", "-", "-", "-"}));

    t.sList = {"scratch"};
    // Clear empties the rows, StorList and sList alike; after it no index is valid, so
    // DeleteRow(0) fails.
    t.Clear();
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_TRUE(t.StorList.empty());
    EXPECT_TRUE(t.sList.empty());
    EXPECT_FALSE(t.DeleteRow(0));
}

}  // namespace
}  // namespace kelvash
