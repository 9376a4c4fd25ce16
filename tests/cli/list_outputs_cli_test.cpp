// kelvash-cli --format table|csv|html gives the window's own outputs byte
// for byte, and --compare the comparison field's marks and verdicts.
#include <gtest/gtest.h>

#include "../digest/digest_test_support.h"
#include "cli_runner.h"
#include "core/file_list.h"
#include "core/list_exports.h"
#include "core/row_tables.h"
#include "support/temp_dir.h"
#include "translations/translate.h"

namespace kelvash::testing {
namespace {

// Builds one tree of awkward names and checks the tool's outputs against what the window's own
// functions produce for the same names.
class ListOutputsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names exercise the formats' quoting: a comma and double quotes for CSV, markup
        // characters for HTML, a Japanese name, and a lone 0xE9 byte that is not valid UTF-8. The
        // tree holds five files and other.txt a sixth, hence the six rows expected below.
        std::filesystem::create_directories(dir_.Path() / "tree" / "sub");
        dir_.Write("tree/abc.txt", "abc");
        dir_.Write("tree/a,b \"q\".txt", "");
        dir_.Write("tree/sub/日本語の名前.log", "abc");
        dir_.Write("tree/sub/caf\xE9.bin", "123456789");
        dir_.Write("tree/sub/<b>&amp;.html", "x");
        dir_.Write("other.txt", "other");
    }

    RunResult Ours(const std::vector<std::string>& args) const
    {
        // No environment is passed, so these runs take the runner's default language, English per
        // the note further down.
        return RunCli(scratch_.Path(), dir_.Path().string(), args);
    }

    // The list the window shows for the names with the algorithm, filled
    // by the window's own functions.
    FileTable WindowList(const std::vector<std::string>& names, AlgorithmId algorithm, int& hashWidth) const
    {
        // The names are relative, so the working folder is switched to dir_ for the expansion and
        // the fill and restored before returning; "tree" expands into its five files, as the row
        // count of six shows.
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        FileTable table;
        ExpandNames(table, names, true);
        DigestEngines engines;
        FillCallbacks callbacks;
        // FillList reports the hash column's width through this callback; the caller copies it
        // into the column list.
        callbacks.hashWidth = [&](int w) { hashWidth = w; };
        FillList(table, engines, algorithm, callbacks);
        std::filesystem::current_path(old);
        return table;
    }

    TempDir dir_;
    TempDir scratch_;
};

TEST_F(ListOutputsCli, FormatsAreTheWindowsOutputsByteForByte)
{
    const std::vector<std::string> names = {"tree", "other.txt"};
    for (AlgorithmId algorithm : {AlgorithmId::Crc32, AlgorithmId::Md5, AlgorithmId::Sha512}) {
        int hashWidth = -1;
        FileTable table = WindowList(names, algorithm, hashWidth);
        ASSERT_EQ(table.RowCount(), 6);
        // The tool runs in English here (cli_runner.h): so do the captions.
        texts::SetLanguage(texts::Language::English);
        std::vector<ListColumn> columns = ListColumns();
        texts::SetLanguage(texts::Language::Japanese);
        columns.at(clHash).width = hashWidth;
        // CSV and HTML come from the rows before anything is checked; the table format matches the
        // window's table of checked rows, so every row is checked first.
        const std::string csv = ListAsText(table.Rows());
        const std::string html = ListAsHtml(table.Rows(), columns);
        table.SetAllChecked(true);
        const std::string checked = CheckedRowsTable(table.Rows());
        struct Case {
            const char* format;
            // Refers to csv, html or checked, which live for the whole loop.
            const std::string& expected;
        };
        for (const Case& c : {Case{"table", checked}, Case{"csv", csv}, Case{"html", html}}) {
            const std::string alg(AlgorithmOf(algorithm).cliName);
            SCOPED_TRACE(std::string(c.format) + " " + alg);
            // Each format runs twice: to standard output, and with -o into dir_/OUT, where stdout
            // must then stay empty and the file hold the same bytes. Every case rewrites OUT.
            const RunResult toStdout = Ours({"-a", alg, "--format", c.format, "tree", "other.txt"});
            EXPECT_EQ(toStdout.status, 0) << toStdout.err;
            EXPECT_EQ(toStdout.out, c.expected);
            const RunResult toFile = Ours({"-a", alg, "--format", c.format, "-o", "OUT", "tree", "other.txt"});
            EXPECT_EQ(toFile.status, 0);
            EXPECT_EQ(toFile.out, "");
            EXPECT_EQ(ReadWhole(dir_.Path() / "OUT"), c.expected);
        }
    }
}

TEST_F(ListOutputsCli, FormatsReportWhatCannotBeListed)
{
    // A missing name does not stop the others: status 1, one error line, and stdout is the CSV of
    // the window's list of other.txt alone.
    const RunResult missing = Ours({"--format", "csv", "other.txt", "gone.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kelvash-cli: gone.txt: File not found\n");
    int width = 0;
    EXPECT_EQ(missing.out, ListAsText(WindowList({"other.txt"}, AlgorithmId::Crc32, width).Rows()));
    // Both argument sets end with status 2 and nothing on stdout, the first of them naming no
    // paths at all.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--format", "table"}, {"--format", "html", "-"}}) {
        const RunResult r = Ours(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

// One --compare run: the expected status and both streams, with what naming the case in the trace.
struct CompareCase {
    std::string_view what;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// The path after --compare, or in its = form, is the target; each other file gets a line of its
// mark (= or x), MD5 and name, and the last line names the target without its folders. Status is 0
// only when some file equals the target. An unreadable target still marks each file x; a folder
// target, or no file read, leaves stdout empty.
TEST_F(ListOutputsCli, CompareMarksEveryFileAndGivesTheVerdict)
{
    const std::string abc = StoredDigest("md5", "abc");
    const std::string empty = StoredDigest("md5", "");
    const CompareCase cases[] = {
        {"one equal",
         {"-a", "md5", "--compare", "tree/abc.txt", "tree/sub/日本語の名前.log", "tree/a,b \"q\".txt"},
         0,
         "=  " + abc + "  tree/sub/日本語の名前.log\nx  " + empty + "  tree/a,b \"q\".txt\nabc.txt matches.\n",
         ""},
        {"none equal",
         {"-a", "md5", "--compare=other.txt", "tree/abc.txt"},
         1,
         "x  " + abc + "  tree/abc.txt\nother.txt does not match.\n",
         ""},
        {"the target cannot be read",
         {"-a", "md5", "--compare", "gone.bin", "tree/abc.txt"},
         1,
         "x  " + abc + "  tree/abc.txt\ngone.bin does not match.\n",
         "kelvash-cli: gone.bin: File not found\n"},
        {"a folder as the target", {"--compare", "tree", "other.txt"}, 1, "",
         "kelvash-cli: tree: Folders are not accepted\n"},
        {"nothing listed", {"--compare", "other.txt", "nothing-here"}, 1, "",
         "kelvash-cli: nothing-here: File not found\nkelvash-cli: No file to compare with has been read\n"},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = Ours(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace kelvash::testing
