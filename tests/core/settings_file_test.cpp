/*
 * Checks TIniSettings end to end: text parsed by LoadText is compared byte for byte with what
 * Text() writes back, lookups and writes are checked against that same text, and window placements
 * are saved and read through named keys. The file tests build a settings path inside a TempTree,
 * construct TIniSettings on it and call Flush. They check that Flush makes missing folders and
 * keeps the file's permission bits, and that it writes through a symbolic link. They also check
 * that when Flush cannot write, it leaves the old bytes and no temporary file behind and reports
 * the reason as text.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#ifndef _WIN32
#include <sys/resource.h>

#include "support/protection_cases.h"
#endif
#include <sys/stat.h>

#include "core/settings_file.h"
#include "digest/io/io_error.h"
#include "core_test_files.h"

namespace kelvash {
namespace {

namespace fs = std::filesystem;

// One round-trip row: loading input and then calling Text() must give exactly written, and what
// names the row when it fails.
struct TextCase {
    const char* what;
    const char* input;
    const char* written;  // Text() after loading input
};

// Text() always writes CR LF, and each section ends with one blank line. For example, in
// "[S]\nA=1\n[T]\n[s]\nB=2\n" the "[s]" matches "[S]" without case, so B=2 joins A=1 there, and
// [T] stays second with an empty body.
const TextCase kTextCases[] = {
    {"empty file", "", ""},
    {"comments and blank lines are dropped, entries stay",
     "; made by hand\r\n[MAINCONFIG]\r\n\r\n; algorithm\r\nHASHSTAS=5\r\n   \r\nLOSTATS=1\r\n",
     "[MAINCONFIG]\r\nHASHSTAS=5\r\nLOSTATS=1\r\n\r\n"},
    {"lines before the first section are ignored", "KEY=1\nstray\n[S]\nA=2\n", "[S]\r\nA=2\r\n\r\n"},
    {"blanks around lines, names and the first = are removed",
     "  [  S  ]  \n\t key  =  a = b  \n", "[S]\r\nkey=a = b\r\n\r\n"},
    {"a line without = stays in its section", "[S]\nplain words\nA=1\n", "[S]\r\nplain words\r\nA=1\r\n\r\n"},
    {"a line starting with ; inside a value position is a comment", "[S]\n;A=1\nB=;x\n", "[S]\r\nB=;x\r\n\r\n"},
    {"an empty value is kept", "[S]\nA=\n", "[S]\r\nA=\r\n\r\n"},
    {"LF, CR LF and lone CR all end lines", "[S]\rA=1\nB=2\r\nC=3", "[S]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n"},
    {"sections keep their order, an empty one too", "[B]\n[A]\nx=1\n", "[B]\r\n\r\n[A]\r\nx=1\r\n\r\n"},
    {"a section named twice is one", "[S]\nA=1\n[T]\n[s]\nB=2\n", "[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\n\r\n"},
    {"a byte-order mark before the first section", "\xEF\xBB\xBF[S]\nA=1\n", "[S]\r\nA=1\r\n\r\n"},
    {"names and values that are not ASCII are kept as bytes",
     "[S]\n\xE5\x90\x8D=\xFF\xFE path\n", "[S]\r\n\xE5\x90\x8D=\xFF\xFE path\r\n\r\n"},
    {"a bracket line without its closing bracket is a plain line", "[S]\n[T\n", "[S]\r\n[T\r\n\r\n"},
};

TEST(IniText, LoadThenWrite)
{
    // A new TIniSettings for each row, so no row's sections can leak into the next.
    for (const TextCase& c : kTextCases) {
        TIniSettings ini;
        ini.LoadText(c.input);
        EXPECT_EQ(ini.Text(), c.written) << c.what;
    }
}

// Lookups ignore case in section and key names, but writing keeps the spelling already in the
// file.
TEST(IniText, NamesCompareWithoutCaseAndWritesReplaceInPlace)
{
    TIniSettings ini;
    // The mixed-case spellings loaded here are the ones Text() must still show after the writes
    // below.
    ini.LoadText("[MainConfig]\nHashStas=1\nCHKOUT=0\n[Other]\nX=1\n");
    EXPECT_EQ(ini.ReadInteger("MAINCONFIG", "HASHSTAS", -1), 1);
    EXPECT_EQ(ini.ReadString("mainconfig", "chkout", "?"), "0");

    ini.WriteInteger("MAINCONFIG", "hashstas", 5);   // existing: in place, spelling kept
    ini.WriteBool("mainconfig", "LOSTATS", true);    // new key: after the others
    ini.WriteString("SUBCONFIG", "SHOTBUILD", "/x"); // new section: at the end
    EXPECT_EQ(ini.Text(),
              "[MainConfig]\r\nHashStas=5\r\nCHKOUT=0\r\nLOSTATS=1\r\n\r\n"
              "[Other]\r\nX=1\r\n\r\n"
              "[SUBCONFIG]\r\nSHOTBUILD=/x\r\n\r\n");
}

// A value holding line breaks must not turn into extra lines or a new section when the text is
// loaded again.
TEST(IniText, LineBreaksInAValueCannotSplitTheFile)
{
    TIniSettings ini;
    ini.WriteString("S", "A", "one\ntwo\r\n[X]");
    TIniSettings again;
    again.LoadText(ini.Text());
    // Each of "\n", "\r" and "\n" becomes one space, so "one\ntwo\r\n[X]" comes back as "one two
    // [X]". There are two spaces where CR LF stood.
    EXPECT_EQ(again.ReadString("S", "A", ""), "one two  [X]");
    // No section X appeared, so the default comes back.
    EXPECT_EQ(again.ReadString("X", "A", "none"), "none");
}

// One row for ReadInteger: the text after "K=" and the result expected when the default is -99.
struct IntegerCase {
    const char* value;  // nullptr: the key is missing
    int expected;       // with default -99
};

// A hex value is taken as a 32-bit pattern, so "0xFFFFFFFF" gives -1, but "0x100000000" needs 33
// bits and gives the default. A decimal value must fit int, so "2147483648" gives the default. The
// minimum is written as -2147483647 - 1 because 2147483648 alone is not an int literal.
const IntegerCase kIntegerCases[] = {
    {"5", 5},           {"0x3", 3},          {"0X1f", 31},       {"-7", -7},
    {"+7", 7},          {"007", 7},          {"0x", -99},        {"0x-3", -99},
    {"0xG", -99},       {"$1F", -99},        {"", -99},          {"abc", -99},
    {"12abc", -99},     {"1 2", -99},        {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},        {"2147483648", -99}, {"0xFFFFFFFF", -1},
    {"0x100000000", -99}, {nullptr, -99},
};

TEST(IniValues, ReadInteger)
{
    for (const IntegerCase& c : kIntegerCases) {
        TIniSettings ini;
        // For the missing row nothing is loaded, so section S does not exist either.
        if (c.value) ini.LoadText(std::string("[S]\nK=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.expected) << (c.value ? c.value : "(missing)");
    }
}

// ReadBool goes through the integer reading: zero in any form is false, "2" is true, and text that
// is not an integer gives the default, whichever default is passed.
TEST(IniValues, BooleansAndStrings)
{
    TIniSettings ini;
    ini.LoadText("[S]\nZERO=0\nTWO=2\nHEX=0x0\nWORD=yes\n");
    EXPECT_FALSE(ini.ReadBool("S", "ZERO", true));
    EXPECT_TRUE(ini.ReadBool("S", "TWO", false));
    EXPECT_FALSE(ini.ReadBool("S", "HEX", true));
    EXPECT_TRUE(ini.ReadBool("S", "WORD", true));   // no integer: the default
    EXPECT_FALSE(ini.ReadBool("S", "WORD", false));
    EXPECT_TRUE(ini.ReadBool("S", "MISSING", true));
    EXPECT_EQ(ini.ReadString("S", "MISSING", "def"), "def");
    EXPECT_EQ(ini.ReadString("NOSECTION", "ZERO", "def"), "def");

    // Booleans are stored as "1" and "0", integers in signed decimal, as the ReadString checks
    // show.
    ini.WriteBool("S", "B", true);
    ini.WriteBool("S", "C", false);
    ini.WriteInteger("S", "N", -12);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "C", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "N", ""), "-12");
}

// SavePlacement writes a marker key named after the form ("MAINFORM=FORM") and then one key for
// each field, with the form name as prefix.
TEST(IniPlacement, NewFileKeyOrderAndRoundTrip)
{
    WindowPlacement saved;
    saved.flags = 2;
    saved.showCmd = 3;
    saved.maxX = -8;
    saved.maxY = -9;
    saved.left = 100;
    saved.top = 50;
    saved.right = 600;
    saved.bottom = 450;
    saved.state = 2;
    saved.clientWidth = 427;
    saved.clientHeight = 289;

    TIniSettings ini;
    ini.SavePlacement("FORMCONST", "MAINFORM", saved);
    ini.WriteBool("MAINCONFIG", "LOSTATS", true);
    // The width and height keys hold the right and bottom values (600 and 450), not sizes; the
    // reread below puts them back into right and bottom.
    EXPECT_EQ(ini.Text(),
              "[FORMCONST]\r\nMAINFORM=FORM\r\nMAINFORM.flags=2\r\nMAINFORM.show=3\r\n"
              "MAINFORM.maxx=-8\r\nMAINFORM.maxy=-9\r\nMAINFORM.left=100\r\nMAINFORM.top=50\r\n"
              "MAINFORM.width=600\r\nMAINFORM.height=450\r\nMAINFORM.state=2\r\n"
              "MAINFORM.cwidth=427\r\nMAINFORM.cheight=289\r\n\r\n"
              "[MAINCONFIG]\r\nLOSTATS=1\r\n\r\n");

    TIniSettings reread;
    reread.LoadText(ini.Text());
    WindowPlacement loaded;  // client size is never read back
    // Lowercase section and key names show that LoadPlacement also finds them without case.
    reread.LoadPlacement("formconst", "mainform", loaded);
    EXPECT_EQ(loaded.flags, 2);
    EXPECT_EQ(loaded.showCmd, 3);
    EXPECT_EQ(loaded.maxX, -8);
    EXPECT_EQ(loaded.maxY, -9);
    EXPECT_EQ(loaded.left, 100);
    EXPECT_EQ(loaded.top, 50);
    EXPECT_EQ(loaded.right, 600);
    EXPECT_EQ(loaded.bottom, 450);
    EXPECT_EQ(loaded.state, 2);
    EXPECT_EQ(loaded.clientWidth, 0);
    EXPECT_EQ(loaded.clientHeight, 0);
}

// LoadPlacement changes only the fields whose key is present and parses as an integer.
TEST(IniPlacement, MissingOrBadKeysKeepTheWindowsValues)
{
    TIniSettings ini;
    // "0x10" parses to 16, so left changes. "oops" does not parse, so top keeps 207, and right and
    // bottom have no keys at all.
    ini.LoadText("[FORMCONST]\nMAINFORM.left=0x10\nMAINFORM.top=oops\n");
    WindowPlacement p;
    p.left = 310;
    p.top = 207;
    p.right = 745;
    p.bottom = 550;
    ini.LoadPlacement("FORMCONST", "MAINFORM", p);
    EXPECT_EQ(p.left, 16);
    EXPECT_EQ(p.top, 207);
    EXPECT_EQ(p.right, 745);
    EXPECT_EQ(p.bottom, 550);
    EXPECT_EQ(p.state, 0);
}

// Reads the raw bytes in binary mode, so the CR LF pairs are compared exactly. A file that cannot
// be opened gives an empty string.
std::string FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing settings file is the first start: there are no settings and no load error.
TEST(IniFile, FirstStartWithoutAFileThenFlush)
{
    testing::TempTree tree;
    const std::string path = tree.Path("kelvash.ini");
    {
        // The inner scope ends this object before the file on disk is checked and read by a second
        // one.
        TIniSettings ini(path);
        EXPECT_EQ(ini.Text(), "");
        EXPECT_EQ(ini.LoadError(), 0);
        EXPECT_EQ(ini.ReadInteger("MAINCONFIG", "HASHSTAS", 0), 0);
        ini.WriteInteger("MAINCONFIG", "HASHSTAS", 5);
        std::string error;
        ASSERT_TRUE(ini.Flush(&error)) << error;
    }
    EXPECT_EQ(FileBytes(path), "[MAINCONFIG]\r\nHASHSTAS=5\r\n\r\n");
    TIniSettings reread(path);
    EXPECT_EQ(reread.ReadInteger("MAINCONFIG", "HASHSTAS", 0), 5);
    // Flush leaves only the settings file in the folder.
    EXPECT_EQ(tree.Names(""), std::vector<std::string>{"kelvash.ini"});  // no temporary left
}

TEST(IniFile, FlushCreatesTheFolderAndKeepsPermissions)
{
    testing::TempTree tree;
    // Neither config nor config/kelvash exists yet, and Flush must make both.
    const std::string path = tree.Path("config/kelvash/kelvash.ini");
    TIniSettings ini(path);
    ini.WriteString("S", "A", "1");
    ASSERT_TRUE(ini.Flush());
#ifndef _WIN32  // permission bits
    ::chmod(path.c_str(), 0640);
#endif
    // The second Flush replaces a file whose mode was set to 0640, and that mode must survive the
    // replacement.
    ini.WriteString("S", "A", "2");
    ASSERT_TRUE(ini.Flush());
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(FileBytes(path), "[S]\r\nA=2\r\n\r\n");
}

TEST(IniFile, UnwritableFolderReportsAndWritesNothing)
{
    testing::TempTree tree;
    // A folder path that is a file cannot be written, not even by root.
    tree.Write("notafolder", "x");
    const std::string path = tree.Path("notafolder/kelvash.ini");
    TIniSettings ini(path);
    // The path cannot be read because its folder is a file, yet that counts as no file rather than
    // a load error.
    EXPECT_EQ(ini.LoadError(), 0);  // simply no settings yet
    ini.WriteInteger("MAINCONFIG", "HASHSTAS", 1);
    std::string error;
    EXPECT_FALSE(ini.Flush(&error));
    EXPECT_EQ(error, "ファイル名の指定が間違っています");  // ENOTDIR
    // The file standing in the folder position keeps its one byte.
    EXPECT_EQ(FileBytes(tree.Path("notafolder")), "x");
}

TEST(IniFile, UnreadableFileIsNeverOverwritten)
{
    testing::TempTree tree;
    // A folder at the settings path exists but cannot be read as a file, so LoadError is nonzero.
    tree.MakeFolder("kelvash.ini");  // exists, cannot be read as a file
    TIniSettings ini(tree.Path("kelvash.ini"));
    EXPECT_NE(ini.LoadError(), 0);
    ini.WriteString("S", "A", "1");
    std::string error;
    // Flush refuses to replace a file it could not load, and the message says so before the
    // reason.
    EXPECT_FALSE(ini.Flush(&error));
    EXPECT_EQ(error, "読み込めなかったファイルは上書きしません: ファイルへのアクセスが拒否されました");
    EXPECT_TRUE(fs::is_directory(tree.Path("kelvash.ini")));
}

TEST(IniFile, WriteInterruptedPartWayLeavesTheOldFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: a file size limit (RLIMIT_FSIZE) stands in for a full disk";
#else
    testing::TempTree tree;
    const std::string old = "[S]\r\nA=old\r\n\r\n";
    // The old file is 15 bytes; the new value alone is 4096 bytes, well past the 1000-byte limit
    // set below.
    const std::string path = tree.Write("kelvash.ini", old);
    TIniSettings ini(path);
    ini.WriteString("S", "A", std::string(4096, 'n'));

    // The file size limit makes the write stop part-way, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE sends SIGXFSZ, which would end the process. Ignoring it makes the
    // write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = ini.Flush(&error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // Not "I/O エラー (27)": a number the messages do not go by.
    EXPECT_EQ(error, "I/O エラー (" + SystemErrorText(EFBIG) + ")");
    EXPECT_EQ(FileBytes(path), old);
    // The failed write also leaves no temporary file beside the settings file.
    EXPECT_EQ(tree.Names(""), std::vector<std::string>{"kelvash.ini"});
#endif
}

// A settings file the user may not write stays as it was and Flush says
// why, as for a folder that refuses; root may write it.
TEST(IniFile, AFileTheUserMayNotWriteIsKept)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: permission bits and a user without rights";
#else
    const std::string old = "[S]\r\nA=old\r\n\r\n";
    // Each ProtectionCase gives a file mode, whether to run as an ordinary user, and whether the
    // write must be refused.
    for (const testing::ProtectionCase& c : testing::ProtectionCases()) {
        SCOPED_TRACE(c.What());
        testing::TempTree tree;
        ::chmod(tree.Root().c_str(), 0777);
        const std::string path = tree.Write("kelvash.ini", old);
        ::chmod(path.c_str(), c.mode);
        std::string error;
        // flushed takes the value the lambda returns, which is the result of Flush.
        const bool flushed = testing::RunAs(c.asNobody, [&] {
            TIniSettings ini(path);
            ini.WriteString("S", "A", "new");
            return ini.Flush(&error);
        });
        EXPECT_EQ(flushed, !c.refused);
        // A successful Flush leaves the error string empty.
        EXPECT_EQ(error, c.refused ? "ファイルへのアクセスが拒否されました" : "");
        EXPECT_EQ(FileBytes(path), c.refused ? old : "[S]\r\nA=new\r\n\r\n");
        EXPECT_EQ(tree.Names(""), std::vector<std::string>{"kelvash.ini"});
    }
#endif
}

TEST(IniFile, SymbolicLinkIsWrittenThrough)
{
    // On other platforms the macro stops the test.
    KELVASH_LINUX_ONLY("a symbolic link made without privileges");
    testing::TempTree tree;
    const std::string real = tree.Write("real.ini", "[S]\nA=1\n");
    const std::string link = tree.Link("kelvash.ini", "real.ini");
    TIniSettings ini(link);
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
    ini.WriteInteger("S", "A", 2);
    ASSERT_TRUE(ini.Flush());
    // Flush replaces the content of the link's target, and the link itself stays a link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(real), "[S]\r\nA=2\r\n\r\n");
}

}  // namespace
}  // namespace kelvash
