/*
 * Tests how the file list is built and read. ExpandNames and SearchFolder turn named files and
 * folders into the files to digest, in a fixed order. A search leaves out hidden entries, FIFOs,
 * dangling links and unreadable folders, while a name given directly is listed. QueryFileInfo and
 * ShortPathOf report on single paths, and FillList digests a name that is not UTF-8 and a file
 * below a path past PATH_MAX. FileNamePart, IconIndex, AbsolutePath and ParentFolder are checked
 * on path strings. The ExpandTree fixture builds one shared tree; its FIFO, links and non-UTF-8
 * name exist only off Windows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/display_text.h"
#include "core/file_list.h"
#include "core_test_files.h"
#include "platform/posix/file_system.h"
#ifndef _WIN32
#include "support/deep_tree.h"
#include "support/without_privileges.h"
#endif

#include <cerrno>
#include <climits>
#include <sys/stat.h>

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
    // Entries are made out of name order (a.txt, S, z.txt, U, ...), so a listing in creation order
    // would fail the sorted expectation.
    void SetUp() override
    {
        t.Write("a.txt", "abc");
        t.MakeFolder("S");
        t.Write("z.txt", "z");
        t.MakeFolder("U");
        t.Write(".hidden.txt", "h");
#ifndef _WIN32  // no FIFO in a folder, no link without privileges, names are UTF-16
        // The FIFO and the dangling link never appear in Expected. link_a, link_S and loop are
        // listed as entries, but nothing below link_S or loop is expected.
        t.Fifo("fifo");
        t.Write(kBadName, "not utf-8");
        t.Link("link_a", "a.txt");
        t.Link("link_S", "S");
        t.Link("loop", ".");
        t.Link("dangling", "nowhere");
#endif
        t.Write("S/b.txt", "b");
        t.MakeFolder("S/T");
        t.Write("S/T/c.txt", "c");
        t.MakeFolder("S/.H2");
        t.Write("S/.H2/h.txt", "h");
        t.Write("U/d.txt", "d");
        t.MakeFolder(".H");
        t.Write(".H/x.txt", "x");
        // The empty folder shows in Expected(true) as a folder but adds no file.
        t.MakeFolder("empty");
#ifdef _WIN32
        // Hiding is an attribute there.
        for (const char* hidden : {".hidden.txt", "S/.H2", ".H"}) t.SetAttributes(hidden, FILE_ATTRIBUTE_HIDDEN);
#endif
    }

    // What a search of the root gives: each folder's entries by name
    // without regard to case (the name that is not UTF-8 last), then the
    // subfolders in that order.
    std::vector<std::string> Expected(bool foldersToo) const
    {
        // Pairs a path relative to the root with whether it is a folder, in the order expected.
        // .hidden.txt, .H, S/.H2, fifo and dangling are absent.
        const std::vector<std::pair<std::string, bool>> kAll = {
            {"a.txt", false}, {"empty", true},   {"link_a", false},    {"link_S", true},
            {"loop", true},   {"S", true},       {"U", true},          {"z.txt", false},
            {kBadName, false}, {"S/b.txt", false}, {"S/T", true},       {"S/T/c.txt", false},
            {"U/d.txt", false},
        };
        std::vector<std::string> out;
        for (const auto& [rel, isFolder] : kAll) {
#ifdef _WIN32
            // All three links start with "l" and no other entry does, so this drops exactly the
            // links and the bad name.
            if (rel.starts_with("l") || rel == kBadName) continue;  // the links and the name not made there
#endif
            // With foldersToo false only files remain. link_a stays since it points to a file;
            // link_S and loop drop out as folders.
            if (foldersToo || !isFolder) out.push_back(t.Path(rel));
        }
        return out;
    }

    static constexpr const char* kBadName = "\xFF\xFEname.bin";
    testing::TempTree t;
};

TEST_F(ExpandTree, FolderSearchOrderAndWhatItLeavesOut)
{
    // Starts with a stale entry, so the emptiness check below shows that SearchFolder clears the
    // vector rather than only adding nothing.
    std::vector<UnreadableFolder> unreadable{{"stale", 1}};
    // SearchFolder lists folders as well as files, hence Expected(true).
    EXPECT_EQ(SearchFolder(t.Root(), &unreadable), Expected(true));
    EXPECT_TRUE(unreadable.empty());
}

TEST_F(ExpandTree, FolderGivesItsFilesOnly)
{
    FileTable table;
    // The result checked empty is the list of unreadable folders. true replaces whatever the table
    // held.
    EXPECT_TRUE(ExpandNames(table, {t.Root()}, true).empty());
    EXPECT_EQ(table.StorList, Expected(false));
    // sList stays empty after a search.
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
#ifdef _WIN32
        {"a device named directly is listed (digesting it fails later)", {"NUL"}, {"NUL"}},
        {"an empty folder and a drive root give nothing", {t.Path("empty"), "C:\\", "C:/"}, {}},
        {"a trailing separator is not doubled", {t.Path("U") + "\\"}, {t.Path("U/d.txt")}},
#else
        {"a FIFO named directly is listed (digesting it fails later)", {t.Path("fifo")}, {t.Path("fifo")}},
        {"a link to a folder named directly is searched",
         {t.Path("link_S")}, {t.Path("link_S/b.txt"), t.Path("link_S/T/c.txt")}},
        {"a dangling link, an empty folder and the root give nothing",
         {t.Path("dangling"), t.Path("empty"), "/", "//"}, {}},
#endif
        {"a trailing slash is not doubled", {t.Path("U") + "/"}, {t.Path("U") + "/d.txt"}},
        {"a folder and its subfolder list the subfolder's files twice",
         {t.Path("S/T"), t.Path("S/T")}, {t.Path("S/T/c.txt"), t.Path("S/T/c.txt")}},
    };
    for (const auto& c : cases) {
        FileTable table;
        // true replaces the list, so each case starts from its own names alone.
        ExpandNames(table, c.names, true);
        EXPECT_EQ(table.StorList, c.listed) << c.what;
    }
}

// false appends to what StorList held; true replaces it, even when nothing is found.
TEST_F(ExpandTree, ReplaceOrAppend)
{
    FileTable table;
    table.StorList = {"earlier"};
    ExpandNames(table, {t.Path("z.txt")}, false);
    EXPECT_EQ(table.StorList, (std::vector<std::string>{"earlier", t.Path("z.txt")}));
    ExpandNames(table, {t.Path("missing")}, true);
    EXPECT_TRUE(table.StorList.empty());  // an add that finds nothing leaves an empty list
}

// QueryFileInfo follows links: link_a reports a.txt's 3 bytes and link_S a folder. A dangling link
// reads as missing, a FIFO is a non-folder of size 0, and the root reports as not existing.
TEST_F(ExpandTree, FileInformation)
{
    const struct {
        std::string path;
        bool exists, isFolder;
        uint64_t size;
    } cases[] = {
#ifdef _WIN32
        {t.Path("a.txt"), true, false, 3},    {t.Path("S"), true, true, 0},
        {"NUL", true, false, 0},              {t.Path("missing"), false, false, 0},
        {"C:\\", false, false, 0},
#else
        {t.Path("a.txt"), true, false, 3},    {t.Path("link_a"), true, false, 3},
        {t.Path("S"), true, true, 0},         {t.Path("link_S"), true, true, 0},
        {t.Path("fifo"), true, false, 0},     {t.Path("dangling"), false, false, 0},
        {t.Path("missing"), false, false, 0}, {"/", false, false, 0},
#endif
    };
    for (const auto& c : cases) {
        const FileInfo info = QueryFileInfo(c.path);
        EXPECT_EQ(info.exists, c.exists) << c.path;
        EXPECT_EQ(info.isFolder, c.isFolder) << c.path;
        EXPECT_EQ(info.size, c.size) << c.path;
    }
#ifdef _WIN32
    // Windows has short names of its own style; the same file either way.
    const std::string shortName = ShortPathOf(t.Path("a.txt"));
    EXPECT_EQ(QueryFileInfo(shortName).size, 3u) << shortName;
#else
    // On POSIX ShortPathOf gives back the path it was given. On both systems a missing path gives
    // an empty string.
    EXPECT_EQ(ShortPathOf(t.Path("a.txt")), t.Path("a.txt"));
#endif
    EXPECT_EQ(ShortPathOf(t.Path("missing")), "");
}

TEST_F(ExpandTree, NameThatIsNotUtf8IsListedDigestedAndShown)
{
    KELVASH_LINUX_ONLY("Windows names are UTF-16: every one is UTF-8 here");
    FileTable table;
    ExpandNames(table, {t.Root()}, true);
    const std::string bad = t.Path(kBadName);
    // A search of the root lists it exactly once, with its raw bytes kept in the path.
    ASSERT_EQ(std::count(table.StorList.begin(), table.StorList.end(), bad), 1);

    // The list is cut to that one name so that FillList makes a single row.
    table.StorList = {bad};
    DigestEngines engines;
    FillList(table, engines, AlgorithmId::Md5, {});
    ASSERT_EQ(table.RowCount(), 1);
    // The row keeps the name part's raw bytes. Only DisplayText turns its two leading bytes into
    // two replacement characters.
    EXPECT_EQ(table.Row(0).name, kBadName);
    // 9 is the byte count of "not utf-8" as SetUp wrote it; 32 is an MD5 digest's 16 bytes as hex.
    EXPECT_EQ(table.Row(0).size, "9");
    EXPECT_EQ(table.Row(0).hash.size(), 32u);
    EXPECT_EQ(DisplayText(table.Row(0).name), "\xEF\xBF\xBD\xEF\xBF\xBDname.bin");
}

// Names the file system keeps in an order of its own come by name, case
// ignored; a folder's own files come before what its subfolders hold.
TEST(FolderOrder, EntriesByNameOwnFilesBeforeSubfolders)
{
    testing::TempTree t;
    // All files are empty. The names are chosen so that case-insensitive order differs from byte
    // order; in bytes, "A.txt" and "README" would come before "b.txt".
    for (const char* name : {"empty.dat", "digits.log", "README", "x.y", "_under", "b.txt", "A.txt"})
        t.Write(name, "");
    t.MakeFolder("B");
    t.Write("B/c.txt", "");
    t.MakeFolder("a");
    t.Write("a/Z.txt", "");
    t.Write("a/y.txt", "");
    FileTable table;
    ExpandNames(table, {t.Root()}, true);
    std::vector<std::string> expected;
    // "_under" follows "x.y" and "a/y.txt" precedes "a/Z.txt", as when letters compare upper-cased
    // ('X' is 0x58, '_' is 0x5F). Folder a comes before B, and both come after the root's own
    // files.
    for (const char* rel : {"A.txt", "b.txt", "digits.log", "empty.dat", "README", "x.y", "_under", "a/y.txt",
                            "a/Z.txt", "B/c.txt"})
        expected.push_back(t.Path(rel));
    EXPECT_EQ(table.StorList, expected);
}

// A folder that cannot be read is named with its errno (each time it is
// met), and everything else is still listed.
TEST(FolderOrder, UnreadableFolderIsNamedAndTheRestListed)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: permission bits (Windows has ACLs, which Wine does not enforce)";
#else
    testing::TempTree t;
    t.Write("a.txt", "a");
    t.MakeFolder("locked");
    t.Write("locked/x.txt", "x");
    t.MakeFolder("open");
    t.Write("open/y.txt", "y");
    // Mode 0 makes locked unreadable; the root gets 0755 so that only locked fails.
    ASSERT_EQ(::chmod(t.Path("locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod(t.Root().c_str(), 0755), 0);
    FileTable table;
    std::vector<UnreadableFolder> unreadable;
    {
        // The expansion runs inside the scope of nobody, which ends before locked's mode is set
        // back.
        const testing::WithoutPrivileges nobody;
        // locked is met twice, once inside the root's search and once named directly, so two
        // entries are expected.
        unreadable = ExpandNames(table, {t.Root(), t.Path("locked")}, true);
    }
    ::chmod(t.Path("locked").c_str(), 0755);
    // x.txt inside locked is left out; a.txt and open's file are still listed.
    EXPECT_EQ(table.StorList, (std::vector<std::string>{t.Path("a.txt"), t.Path("open/y.txt")}));
    ASSERT_EQ(unreadable.size(), 2u);
    for (const UnreadableFolder& u : unreadable) {
        EXPECT_EQ(u.path, t.Path("locked"));
        EXPECT_EQ(u.error, EACCES);
    }
#endif
}

// Files below folders nested past the system's path limit are listed,
// their size found and their digest computed.
TEST(FolderOrder, PathsLongerThanTheLimitAreListedAndDigested)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: the deep tree is built with openat (Windows paths past MAX_PATH: tests/platform LongPaths)";
#else
    testing::TempDir dir;
    // Builds 25 nested levels; the ASSERT below checks that the file's full path reaches PATH_MAX,
    // so the rest runs past the limit.
    testing::DeepTree deep(dir.Path().string(), 25);
    const std::string path = deep.Write("f.txt", "abc");
    ASSERT_GE(path.size(), size_t{PATH_MAX});
    FileTable table;
    // No unreadable folder, and one listed file under its full long path.
    EXPECT_TRUE(ExpandNames(table, {dir.Path().string()}, true).empty());
    EXPECT_EQ(table.StorList, std::vector<std::string>{path});
    const FileInfo info = QueryFileInfo(path);
    EXPECT_TRUE(info.exists);
    EXPECT_EQ(info.size, 3u);
    DigestEngines engines;
    FillList(table, engines, AlgorithmId::Md5, {});
    ASSERT_EQ(table.RowCount(), 1);
    // The MD5 of "abc". The row's name is only the last component, f.txt.
    EXPECT_EQ(table.Row(0).hash, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(table.Row(0).size, "3");
    EXPECT_EQ(table.Row(0).name, "f.txt");
#endif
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
#ifdef _WIN32
        {"/d/c:\\x.txt", "x.txt", 10},   {"C:x.log", "x.log", 8}, {"\\\\s\\h\\y.png", "y.png", 5},
#else
        {"/d/c:\\x.txt", "c:\\x.txt", 10},
#endif {"relative.log", "relative.log", 8},
        // Only A-Z are lower-cased: a non-ASCII letter leaves the extension unknown.
        {"/d/x.\xC3\x89XE", "x.\xC3\x89XE", 14},
    };
    // Each path is checked for its name part, then IconIndex is checked on that name.
    for (const auto& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(IconIndex(c.name), c.icon) << c.path;
    }
}

TEST(FileNames, AbsoluteAndParent)
{
    KELVASH_LINUX_ONLY("POSIX path forms (the Windows forms: tests/platform)");
    // getcwd with a null buffer and size 0 allocates its result, hence the free below.
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    const std::string here = cwd;
    std::free(cwd);
    // At "/" base is empty, so "b" becomes "/b" and not "//b".
    const std::string base = here == "/" ? "" : here;
    // AbsolutePath drops "." and doubled slashes (".//x/b" gives base + "/x/b"). ParentFolder only
    // cuts the last component off the text as given, keeping ".//x", and a bare name's parent is
    // ".".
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
