// The folder search on Windows: what it leaves out is decided by the
// hidden and system attributes (a leading dot hides nothing), paths are
// joined with "\", names are UTF-8, and a drive root counts as missing.
#ifdef _WIN32

#include <gtest/gtest.h>

#include "core/file_list.h"
#include "core_test_files.h"

namespace kelvash {
namespace {

TEST(WindowsFolderSearch, AttributesDecideWhatIsLeftOut)
{
    testing::TempTree t;
    t.Write("b.txt", "b");
    t.Write(".dot.txt", "d");  // a name, not an attribute (but Wine hides dot files)
    t.Write("hidden.txt", "h");
    t.SetAttributes("hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    t.Write("system.txt", "s");
    t.SetAttributes("system.txt", FILE_ATTRIBUTE_SYSTEM);
    t.Write("\xE3\x81\x82.txt", "japanese");  // あ.txt
    t.MakeFolder("Sub");
    t.Write("Sub/A.txt", "a");
    t.MakeFolder("Sub/Hid");
    t.Write("Sub/Hid/x.txt", "x");
    t.SetAttributes("Sub/Hid", FILE_ATTRIBUTE_HIDDEN);

    FileTable table;
    EXPECT_TRUE(ExpandNames(table, {t.Root()}, true).empty());
    std::vector<std::string> expected = {t.Path("b.txt"), t.Path("\xE3\x81\x82.txt"), t.Path("Sub/A.txt")};
    const DWORD dot = ::GetFileAttributesW(win::Wide(t.Path(".dot.txt")).c_str());
    ASSERT_NE(dot, INVALID_FILE_ATTRIBUTES);
    if (!(dot & FILE_ATTRIBUTE_HIDDEN)) expected.insert(expected.begin(), t.Path(".dot.txt"));
    ASSERT_EQ(table.StorList, expected);
    EXPECT_NE(table.StorList.back().find("\\Sub\\A.txt"), std::string::npos) << table.StorList.back();
    table.StorList.erase(table.StorList.begin(), table.StorList.end() - 3);

    DigestEngines engines;
    FillList(table, engines, AlgorithmId::Md5, {});
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Row(1).name, "\xE3\x81\x82.txt");
    EXPECT_EQ(table.Row(1).size, "8");
    EXPECT_EQ(table.Row(2).hash, "0CC175B9C0F1B6A831C399E269772661");  // MD5 of "a"
}

TEST(WindowsFolderSearch, ADriveRootCountsAsMissingAFolderDoesNot)
{
    testing::TempTree t;
    EXPECT_FALSE(QueryFileInfo("C:\\").exists);
    EXPECT_FALSE(QueryFileInfo("C:/").exists);
    const FileInfo folder = QueryFileInfo(t.Root());
    EXPECT_TRUE(folder.exists);
    EXPECT_TRUE(folder.isFolder);
    const FileInfo file = QueryFileInfo(t.Write("f.bin", std::string(70000, 'x')));
    EXPECT_TRUE(file.exists);
    EXPECT_EQ(file.size, 70000u);
}

TEST(WindowsFolderSearch, ATrailingSeparatorIsNotDoubled)
{
    testing::TempTree t;
    t.Write("a.txt", "a");
    for (const std::string& folder : {t.Root() + "\\", t.Root() + "/"}) {
        const std::vector<std::string> found = SearchFolder(folder);
        ASSERT_EQ(found.size(), 1u) << folder;
        EXPECT_EQ(found[0], folder + "a.txt");
    }
}

}  // namespace
}  // namespace kelvash

#endif
