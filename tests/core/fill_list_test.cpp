/*
 * Tests FillList, which replaces a table's rows with one row per StorList path and fills each
 * row's icon, name, digest, size and failure text. Files that cannot be opened or read are
 * reported through the callbacks and the fill goes on. A CRC-32 error instead throws EInOutError
 * and leaves the later rows blank. With no algorithm, only sizes are filled, and an empty list
 * only resets the progress. Each test gets a fresh temporary tree, engines and a Recorded that
 * collects the callbacks; FillPercent's rounding is tested separately.
 */
#include <gtest/gtest.h>

#include "core/digest_outcome.h"
#include "core/file_list.h"
#include "core_test_files.h"
#include "fill_recording.h"
#include "digest/io/io_error.h"
#include "support/windows_fixtures.h"

namespace kelvash {
namespace {

using testing::Recorded;
using testing::Rows;
using testing::RowText;

class Fill : public ::testing::Test {
protected:
    testing::TempTree t;
    DigestEngines engines;
    Recorded seen;
};

TEST_F(Fill, FilesThatCannotBeOpenedAreReportedAndTheFillGoesOn)
{
    FileTable table;
#ifdef _WIN32
    const testing::NamedPipe fifo;  // a FIFO's counterpart
    const std::string special = fifo.Path();
    // The row name expected for the pipe is the text after its last backslash.
    const std::string specialName = special.substr(special.rfind('\\') + 1);
#else
    const std::string special = t.Fifo("fifo");
    const std::string specialName = "fifo";
#endif
    // The four paths are a readable file, a special file, a path that was never written, and an
    // empty file.
    table.StorList = {t.Write("abc.txt", "abc"), special, t.Path("gone.log"), t.Write("empty.html", "")};
    // Rows() fails on any checked row, so checking a leftover row proves the fill replaced the
    // leftovers.
    table.AppendRows(2);  // rows left from before are replaced
    table.Row(0).checked = true;
    FillList(table, engines, AlgorithmId::Md5, seen.Callbacks());

    EXPECT_EQ(Rows(table), (std::vector<RowText>{
                               {10, "abc.txt", "900150983CD24FB0D6963F7D28E17F72", "3"},
                               {14, specialName, "", "0"},
                               {8, "gone.log", "", "0"},
                               {6, "empty.html", "D41D8CD98F00B204E9800998ECF8427E", "0"},
                           }));
    // Only the two paths that cannot be opened are reported, in list order.
    EXPECT_EQ(seen.cannotOpen, (std::vector<std::string>{table.StorList[1], table.StorList[2]}));
    // Each row without a digest for a reason keeps it, for its mark.
    std::vector<std::string> failures;
    for (const FileRow& row : table.Rows()) failures.push_back(row.failure);
    // The special file's failure text is built from the error the callback was given, so the test
    // holds whatever error the platform returns.
    EXPECT_EQ(failures, (std::vector<std::string>{"", "開けません: " + FailureText(FailureCodeFromErrno(seen.openErrors[0])),
                                                  "開けません: ファイルが見つかりません", ""}));
    // Progress starts at 0 and then gives FillPercent(i, 4) for each row: (i+1)*100/4.
    EXPECT_EQ(seen.progress, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(seen.widths, (std::vector<int>{230, 230, 230, 230}));
}

// A read that fails part-way (/proc/self/mem fails its first read with
// EIO): the row has no digest, the file is reported with its errno, and
// the fill goes on.
TEST_F(Fill, AFileWhoseReadFailsIsReportedWithoutADigest)
{
    // The test is skipped on platforms other than Linux.
    KELVASH_LINUX_ONLY("Windows has no file whose read fails part-way");
    FileTable table;
    table.StorList = {"/proc/self/mem", t.Write("abc.txt", "abc")};
    FillList(table, engines, AlgorithmId::Md5, seen.Callbacks());
    EXPECT_EQ(Rows(table), (std::vector<RowText>{
                               {14, "mem", "", "0"},
                               {10, "abc.txt", "900150983CD24FB0D6963F7D28E17F72", "3"},
                           }));
    // A failed read is reported with its errno through cannotRead, not cannotOpen.
    EXPECT_EQ(seen.cannotRead, (std::vector<std::pair<std::string, int>>{{"/proc/self/mem", EIO}}));
    EXPECT_TRUE(seen.cannotOpen.empty());
    EXPECT_EQ(table.Row(0).failure, "読み込めません: I/O エラー (" + SystemErrorText(EIO) + ")");
    EXPECT_EQ(table.Row(1).failure, "");
    EXPECT_EQ(seen.progress, (std::vector<int>{0, 50, 100}));
}

// With CRC-32, a missing file throws EInOutError (code 2) instead of being reported. The first row
// is complete, the failing row has only its name, the third row stays blank, and StorList is
// unchanged.
TEST_F(Fill, Crc32ErrorEndsTheFillAtThatRow)
{
    FileTable table;
    table.StorList = {t.Write("abc.txt", "abc"), t.Path("gone.txt"), t.Write("more.txt", "123456789")};
    const std::vector<std::string> paths = table.StorList;
    try {
        FillList(table, engines, AlgorithmId::Crc32, seen.Callbacks());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_STREQ(e.what(), "ファイルが見つかりません");
    }
    EXPECT_EQ(Rows(table), (std::vector<RowText>{
                               {10, "abc.txt", "352441C2", "3"},
                               {0, "gone.txt", "", ""},
                               {0, "", "", ""},
                           }));
    EXPECT_EQ(table.StorList, paths);
    // 33 and 67 are FillPercent(0,3) and FillPercent(1,3); the failing row's percent is reported
    // before its digest throws, and the third row is never reached.
    EXPECT_EQ(seen.progress, (std::vector<int>{0, 33, 67}));
    EXPECT_EQ(seen.widths, (std::vector<int>{70}));
    EXPECT_TRUE(seen.cannotOpen.empty());
}

TEST_F(Fill, NoAlgorithmSelectedComputesNothing)
{
    FileTable table;
    table.StorList = {t.Write("abc.txt", "abc")};
    // With no algorithm, the size is filled, the hash is left empty and no width is reported.
    FillList(table, engines, std::nullopt, seen.Callbacks());
    EXPECT_EQ(Rows(table), (std::vector<RowText>{{10, "abc.txt", "", "3"}}));
    EXPECT_TRUE(seen.widths.empty());
}

TEST_F(Fill, EmptyListOnlyResetsTheProgress)
{
    FileTable table;
    table.AppendRows(3);
    // The three leftover rows are removed even though there is nothing to fill.
    FillList(table, engines, AlgorithmId::Crc32, seen.Callbacks());
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(seen.progress, (std::vector<int>{0}));
}

TEST(FillPercent, RoundsHalvesToEven)
{
    const struct {
        int i, n, percent;
    } cases[] = {
        {0, 8, 12}, {2, 8, 38}, {4, 8, 62}, {6, 8, 88}, {7, 8, 100}, {0, 3, 33},
        {1, 3, 67}, {0, 200, 0}, {2, 200, 2}, {0, 1, 100}, {99999, 100000, 100},
    };
    // FillPercent gives (i+1)*100/n rounded half to even: 1/8 is 12.5, giving 12; 3/8 is 37.5,
    // giving 38; 2/200 is 1.5, giving 2.
    for (const auto& c : cases) EXPECT_EQ(FillPercent(c.i, c.n), c.percent) << c.i << "/" << c.n;
}

}  // namespace
}  // namespace kelvash
