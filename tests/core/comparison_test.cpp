// Comparing a digest with the rows in scope, and reading a pasted digest.
#include <gtest/gtest.h>

#include "core/comparison.h"

namespace kelvash {
namespace {

using O = RowOutcome;

// One CompareRows case: firstInScope is the index of the first row in scope, whether equal or not,
// and -1 when no row is in scope; verdict is the text VerdictText builds for the name "x.bin".
struct ScopeCase {
    const char* what;
    std::vector<ComparedRow> rows;
    bool allRows;
    std::string target;
    // One outcome per row, in row order, including rows outside the scope.
    std::vector<RowOutcome> outcomes;
    int rowsInScope;
    int firstInScope;
    const char* verdict;
};

TEST(CompareRows, ScopeOutcomesFirstRowAndVerdict)
{
    // In the second case allRows is false, so row 0 is OutOfScope even though it equals "BBBB".
    // Rows 1 and 2 are in scope, which gives rowsInScope 2 and firstInScope 1. Because one
    // in-scope row is Equal, the verdict says the file matched.
    const ScopeCase cases[] = {
        {"all rows, one matching among several",
         {{"AAAA", false}, {"BBBB", true}, {"CCCC", false}}, true, "BBBB",
         {O::Different, O::Equal, O::Different}, 3, 0, "x.binは一致しました。"},
        {"checked only: unchecked rows are out of scope even when equal",
         {{"BBBB", false}, {"AAAA", true}, {"BBBB", true}}, false, "BBBB",
         {O::OutOfScope, O::Different, O::Equal}, 2, 1, "x.binは一致しました。"},
        {"checked only, none checked", {{"BBBB", false}, {"AAAA", false}}, false, "BBBB",
         {O::OutOfScope, O::OutOfScope}, 0, -1, "比較は行われませんでした。"},
        {"two rows in scope, the second equal", {{"AAAA", false}, {"BBBB", false}}, true, "BBBB",
         {O::Different, O::Equal}, 2, 0, "x.binは一致しました。"},
        {"nothing equal", {{"AAAA", true}}, true, "BBBB", {O::Different}, 1, 0, "x.binは一致しません。"},
        {"case counts for a file's digest", {{"ABCD", true}}, true, "abcd", {O::Different}, 1, 0,
         "x.binは一致しません。"},
        {"an empty target (no digest computed) equals no row, an empty one neither",
         {{"", true}, {"AAAA", true}}, true, "", {O::Different, O::Different}, 2, 0, "x.binは一致しません。"},
        {"an empty list", {}, true, "AAAA", {}, 0, -1, "比較は行われませんでした。"},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ComparisonResult r = CompareRows(c.rows, c.allRows, c.target, DigestMatch::Exact);
        EXPECT_EQ(r.outcomes, c.outcomes);
        EXPECT_EQ(r.rowsInScope, c.rowsInScope);
        EXPECT_EQ(r.firstInScope, c.firstInScope);
        // OneRowCompared holds exactly when a single row was in scope; the cases check this for 0,
        // 1, 2 and 3 rows.
        EXPECT_EQ(r.OneRowCompared(), c.rowsInScope == 1);
        EXPECT_EQ(VerdictText(r, "x.bin"), c.verdict);
    }
}

// IgnoreCase is the mode for a pasted digest. Lengths must still agree, and two empty digests
// never count as equal.
TEST(CompareRows, PastedDigestsMatchWithoutRegardToCase)
{
    const ComparisonResult r =
        CompareRows({{"ABCDEF01", true}, {"ABCDEF02", true}}, true, "abcdef01", DigestMatch::IgnoreCase);
    EXPECT_EQ(r.outcomes, (std::vector<RowOutcome>{O::Equal, O::Different}));
    EXPECT_FALSE(DigestsEqual("ABCDEF01", "abcdef0", DigestMatch::IgnoreCase));
    EXPECT_FALSE(DigestsEqual("", "", DigestMatch::IgnoreCase));
    // Only letters fold: "@" is not "`".
    EXPECT_FALSE(DigestsEqual("@", "`", DigestMatch::IgnoreCase));
}

// With allRows false, only the checked rows 1 and 2 are compared, so MarkRows gives row 0 the
// out-of-scope icon.
TEST(CompareRows, MarksAndRecordOnATable)
{
    FileTable table;
    table.StorList = {"/d/a", "/d/b", "/d/c"};
    table.AppendRows(3);
    const char* digests[] = {"11", "22", "22"};
    for (int i = 0; i < 3; ++i) {
        table.Row(i).hash = digests[i];
        // This starting icon is unlike any mark, so each assertion below shows that MarkRows
        // replaced it.
        table.Row(i).icon = 10;
    }
    table.Row(1).checked = true;
    table.Row(2).checked = true;

    const ComparisonResult r = CompareRows(ComparedRowsOf(table), false, "22", DigestMatch::Exact);
    MarkRows(table, r);
    EXPECT_EQ(table.Row(0).icon, kIconOutOfScope);
    EXPECT_EQ(table.Row(1).icon, kIconDigestEqual);
    EXPECT_EQ(table.Row(2).icon, kIconDigestEqual);
    EXPECT_FALSE(table.Row(0).matched);
    EXPECT_TRUE(table.Row(1).matched);

    ComparisonRecord record;
    record.TargetPath = "/t/x";
    // RecordFirstRow takes the source path and digest from the first row in scope, here row 1 at
    // "/d/b". The target digest comes from its last argument, and TargetPath is left as it was
    // set.
    RecordFirstRow(record, table, r, "22");
    EXPECT_EQ(record.SourcePath, "/d/b");
    EXPECT_EQ(record.SourceDigest, "22");
    EXPECT_EQ(record.TargetDigest, "22");
    EXPECT_EQ(record.TargetPath, "/t/x");

    // A second comparison moves the marks: a row equal before is not now.
    MarkRows(table, CompareRows(ComparedRowsOf(table), true, "11", DigestMatch::Exact));
    EXPECT_TRUE(table.Row(0).matched);
    EXPECT_FALSE(table.Row(1).matched);
    // Row 1 holds "22" and is now in scope because allRows is true; against "11" it is different,
    // so it loses matched and gets the different icon.
    EXPECT_EQ(table.Row(1).icon, kIconDigestDifferent);

    // No row in scope: the record keeps what the comparison set before.
    table.SetAllChecked(false);
    RecordFirstRow(record, table, CompareRows(ComparedRowsOf(table), false, "11", DigestMatch::Exact), "11");
    EXPECT_EQ(record.SourcePath, "/d/b");
    EXPECT_EQ(record.TargetDigest, "22");
}

// UnwrapPastedDigest removes surrounding blanks, a short label before a colon, the tagged "NAME
// (file) =" form, or a file name after the digest. It returns an empty string when anything else
// remains, when two lines are pasted, or when no digest is left.
TEST(PastedDigest, WrappingIsRemoved)
{
    const std::string d = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const std::pair<std::string, std::string> cases[] = {
        {d, d},
        {"  \t" + d + " \r\n", d},
        {"sha256:" + d, d},
        {"SHA-256: " + d, d},
        {"SHA256 (my file (1).iso) = " + d, d},
        {"SHA2-256(a=b.txt)= " + d, d},
        {d + "  my file.iso", d},
        {d + " *image.bin", d},
        {"\\" + d + "  odd\\nname", d},
        {"sha256:" + d + "  name", d},
        {"", ""},
        {"   ", ""},
        {"not a digest", ""},
        {"0x" + d, ""},
        {d + "\n" + d, ""},            // two lines: no single digest
        {"sha256:", ""},
        {"a-very-long-algorithm-name:" + d, ""},
        {"https://example.org/" + d, ""},
        {"SHA256 (name) = ", ""},
    };
    for (const auto& [text, digest] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UnwrapPastedDigest(text), digest);
    }
}

TEST(PastedDigest, LengthMustFitTheChosenAlgorithm)
{
    const AlgorithmId crc32 = AlgorithmId::Crc32, sha256 = AlgorithmId::Sha256, sha512 = AlgorithmId::Sha512;
    // The digest is returned with its case as pasted; only the label is removed.
    PastedDigest p = ReadPastedDigest("sha256:E3B0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", sha256);
    EXPECT_EQ(p.status, PasteStatus::Ok);
    EXPECT_EQ(p.digest, "E3B0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_TRUE(p.message.empty());

    EXPECT_EQ(ReadPastedDigest("cbf43926", crc32).status, PasteStatus::Ok);

    // A length no algorithm has: the lengths are told.
    p = ReadPastedDigest("cbf4392600", sha512);
    EXPECT_EQ(p.status, PasteStatus::WrongLength);
    EXPECT_EQ(p.message, "SHA512 のハッシュ値は 128 桁です。貼り付けた値は 10 桁です");
    // The length of another algorithm's digests: that one is named, the
    // digest kept.
    p = ReadPastedDigest("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", AlgorithmId::Md5);
    EXPECT_EQ(p.status, PasteStatus::WrongLength);
    EXPECT_EQ(p.digest, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(p.message, "SHA256 のハッシュ値のようです (MD-5 は 32 桁です)");
    // Eight digits fit CRC-32, so CRC-32 is named even though SHA512 was chosen; the ten digits
    // above fit no algorithm, so both lengths are given instead.
    p = ReadPastedDigest("cbf43926", sha512);
    EXPECT_EQ(p.message, "CRC-32 のハッシュ値のようです (SHA512 は 128 桁です)");

    // Without a chosen algorithm the status is NoAlgorithm, even for a digest of valid form.
    p = ReadPastedDigest("cbf43926", std::nullopt);
    EXPECT_EQ(p.status, PasteStatus::NoAlgorithm);
    EXPECT_FALSE(p.message.empty());

    // Text that is not hexadecimal is reported as NotADigest, not WrongLength.
    p = ReadPastedDigest("hello", crc32);
    EXPECT_EQ(p.status, PasteStatus::NotADigest);
    EXPECT_EQ(p.message, "貼り付けた文字列はハッシュ値ではありません");
}

}  // namespace
}  // namespace kelvash
