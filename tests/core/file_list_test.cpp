#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/display_text.h"
#include "core/file_list.h"
#include "core_test_files.h"
#include "platform/posix/file_system.h"

namespace kelvash {
namespace {

// root/
//   a.txt  z.txt  .hidden.txt  fifo  "\xFF\xFEname.bin" (not UTF-8)
//   link_a -> a.txt     link_S -> S     loop -> .     dangling -> nowhere
//   S/ b.txt  T/ c.txt  .H2/ h.txt
//   U/ d.txt
//   .H/ x.txt
//   empty/
class ExpandTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.Write("a.txt", "abc");
        t.MakeFolder("S");
        t.Write("z.txt", "z");
        t.MakeFolder("U");
        t.Write(".hidden.txt", "h");
        t.Fifo("fifo");
        t.Write(kBadName, "not utf-8");
        t.Link("link_a", "a.txt");
        t.Link("link_S", "S");
        t.Link("loop", ".");
        t.Link("dangling", "nowhere");
        t.Write("S/b.txt", "b");
        t.MakeFolder("S/T");
        t.Write("S/T/c.txt", "c");
        t.MakeFolder("S/.H2");
        t.Write("S/.H2/h.txt", "h");
        t.Write("U/d.txt", "d");
        t.MakeFolder(".H");
        t.Write(".H/x.txt", "x");
        t.MakeFolder("empty");
    }

    // What a search of folder rel must give, from the file system's own
    // order of each folder and the kinds this fixture made.
    std::vector<std::string> Expected(const std::string& rel, bool foldersToo) const
    {
        static const std::set<std::string> kFiles = {"a.txt", "z.txt", kBadName, "link_a", "S/b.txt",
                                                      "S/T/c.txt", "U/d.txt"};
        static const std::set<std::string> kFolders = {"S", "U", "empty", "S/T"};
        static const std::set<std::string> kFolderLinks = {"link_S", "loop"};
        std::vector<std::string> own, below;
        for (const std::string& n : t.NamesInReaddirOrder(rel)) {
            const std::string r = rel.empty() ? n : rel + "/" + n;
            if (kFiles.count(r) || (foldersToo && (kFolders.count(r) || kFolderLinks.count(r)))) {
                own.push_back(t.Path(r));
            }
            if (kFolders.count(r)) {
                for (std::string& p : Expected(r, foldersToo)) below.push_back(std::move(p));
            }
        }
        own.insert(own.end(), below.begin(), below.end());
        return own;
    }

    static constexpr const char* kBadName = "\xFF\xFEname.bin";
    testing::TempTree t;
};

TEST_F(ExpandTree, FolderSearchOrderAndWhatItLeavesOut)
{
    EXPECT_EQ(SearchFolder(t.Root()), Expected("", true));
}

TEST_F(ExpandTree, FolderGivesItsFilesOnly)
{
    FileTable table;
    ExpandNames(table, {t.Root()}, true);
    EXPECT_EQ(table.StorList, Expected("", false));
    EXPECT_TRUE(table.sList.empty());
}

TEST_F(ExpandTree, NamesGivenDirectly)
{
    const std::string a = t.Path("a.txt");
    const struct {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> listed;
    } cases[] = {
        {"folder, then a file: in the order given", {t.Path("U"), a}, {t.Path("U/d.txt"), a}},
        {"the same file twice is listed twice, a missing name is skipped",
         {a, t.Path("missing"), a}, {a, a}},
        {"a hidden file named directly is listed", {t.Path(".hidden.txt")}, {t.Path(".hidden.txt")}},
        {"a FIFO named directly is listed (digesting it fails later)", {t.Path("fifo")}, {t.Path("fifo")}},
        {"a link to a folder named directly is searched",
         {t.Path("link_S")}, {t.Path("link_S/b.txt"), t.Path("link_S/T/c.txt")}},
        {"a dangling link, an empty folder and the root give nothing",
         {t.Path("dangling"), t.Path("empty"), "/", "//"}, {}},
        {"a trailing slash is not doubled", {t.Path("U") + "/"}, {t.Path("U/d.txt")}},
        {"a folder and its subfolder list the subfolder's files twice",
         {t.Path("S/T"), t.Path("S/T")}, {t.Path("S/T/c.txt"), t.Path("S/T/c.txt")}},
    };
    for (const auto& c : cases) {
        FileTable table;
        ExpandNames(table, c.names, true);
        EXPECT_EQ(table.StorList, c.listed) << c.what;
    }
}

TEST_F(ExpandTree, ReplaceOrAppend)
{
    FileTable table;
    table.StorList = {"earlier"};
    ExpandNames(table, {t.Path("z.txt")}, false);
    EXPECT_EQ(table.StorList, (std::vector<std::string>{"earlier", t.Path("z.txt")}));
    ExpandNames(table, {t.Path("missing")}, true);
    EXPECT_TRUE(table.StorList.empty());  // an add that finds nothing leaves an empty list
}

TEST_F(ExpandTree, FileInformation)
{
    const struct {
        std::string path;
        bool exists, isFolder;
        uint64_t size;
    } cases[] = {
        {t.Path("a.txt"), true, false, 3},    {t.Path("link_a"), true, false, 3},
        {t.Path("S"), true, true, 0},         {t.Path("link_S"), true, true, 0},
        {t.Path("fifo"), true, false, 0},     {t.Path("dangling"), false, false, 0},
        {t.Path("missing"), false, false, 0}, {"/", false, false, 0},
    };
    for (const auto& c : cases) {
        const FileInfo info = QueryFileInfo(c.path);
        EXPECT_EQ(info.exists, c.exists) << c.path;
        EXPECT_EQ(info.isFolder, c.isFolder) << c.path;
        EXPECT_EQ(info.size, c.size) << c.path;
    }
    EXPECT_EQ(ShortPathOf(t.Path("a.txt")), t.Path("a.txt"));
    EXPECT_EQ(ShortPathOf(t.Path("missing")), "");
}

TEST_F(ExpandTree, NameThatIsNotUtf8IsListedDigestedAndShown)
{
    FileTable table;
    ExpandNames(table, {t.Root()}, true);
    const std::string bad = t.Path(kBadName);
    ASSERT_EQ(std::count(table.StorList.begin(), table.StorList.end(), bad), 1);

    table.StorList = {bad};
    DigestEngines engines;
    FillList(table, engines, 1, {});
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Row(0).name, kBadName);
    EXPECT_EQ(table.Row(0).size, "9");
    EXPECT_EQ(table.Row(0).hash.size(), 32u);
    EXPECT_EQ(DisplayText(table.Row(0).name), "\xEF\xBF\xBD\xEF\xBF\xBDname.bin");
}

TEST(FileNames, NamePartAndIcon)
{
    const struct {
        const char* path;
        const char* name;
        int icon;
    } cases[] = {
        {"/d/README", "README", 14},       {"/d/FILE.JPG", "FILE.JPG", 5},
        {"/d/page.html", "page.html", 6},  {"/d/data.jpeg", "data.jpeg", 14},
        {"/d/x.y - z.txt", "x.y - z.txt", 10}, {"/d/a.tar.ZIP", "a.tar.ZIP", 22},
        {"/d/A.Exe", "A.Exe", 12},         {"/d/lib.DLL", "lib.DLL", 12},
        {"/d/x.cgi", "x.cgi", 1},          {"/d/kelvash.ini", "kelvash.ini", 2},
        {"/d/x.gif", "x.gif", 7},          {"/d/x.bmp", "x.bmp", 0},
        {"/d/x.htm", "x.htm", 6},          {"/d/x.png", "x.png", 5},
        {"/d/x.log", "x.log", 8},          {"/d/x.doc", "x.doc", 19},
        {"/d/x.ico", "x.ico", 15},         {"/d/x.chm", "x.chm", 23},
        {"/d/x.HLP", "x.HLP", 23},         {"/d/x.xls", "x.xls", 20},
        {"/d/x.lzh", "x.lzh", 22},         {"/d/.txt", ".txt", 10},
        {"/d/trailing.", "trailing.", 14}, {"/dir.exe/plain", "plain", 14},
        {"/d/c:\\x.txt", "c:\\x.txt", 10}, {"relative.log", "relative.log", 8},
        // Only A-Z are lower-cased: a non-ASCII letter leaves the extension unknown.
        {"/d/x.\xC3\x89XE", "x.\xC3\x89XE", 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(IconIndex(c.name), c.icon) << c.path;
    }
}

TEST(FileNames, AbsoluteAndParent)
{
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    const std::string here = cwd;
    std::free(cwd);
    const std::string base = here == "/" ? "" : here;
    const struct {
        std::string path, absolute, parent;
    } cases[] = {
        {"/a/b", "/a/b", "/a"},       {"/b", "/b", "/"},
        {"b", base + "/b", "."},      {"./b", base + "/b", "."},
        {".//x/b", base + "/x/b", ".//x"}, {".", here, "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(posix::AbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(posix::ParentFolder(c.path), c.parent) << c.path;
    }
}

}  // namespace
}  // namespace kelvash
