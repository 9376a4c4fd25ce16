// Checksum files as they are found in the wild: every line form, the ways
// tools differ in blanks, marks, line ends and case, the algorithm taken
// from the tag, -a or the length, and lines that fit nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checksum_file.h"
#include "core/sum_lines.h"

namespace kelvash {
namespace {

// Digests of 32, 40 and 64 hex digits, the lengths that pick MD5, SHA-1 and SHA-256 in the cases
// below when no tag or -a says otherwise.
constexpr std::string_view kMd5 = "900150983cd24fb0d6963f7d28e17f72";
constexpr std::string_view kSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr std::string_view kSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

using A = AlgorithmId;

// One parse case: the line without its line end, the -a algorithm if any, whether the file is
// taken as SFV from the start, and the expected kind; name, digest and algorithm are checked only
// for an entry.
struct LineCase {
    std::string_view what;
    std::string line;
    std::optional<AlgorithmId> given;  // -a
    bool sfvFirst;
    ChecksumLineKind kind;
    std::string name;          // for an entry
    std::string digest;
    std::optional<AlgorithmId> algorithm;
};

// Joins up to three pieces, so a digest constant, a mark and a name can be written as one line.
std::string S(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    return std::string(a) + std::string(b) + std::string(c);
}

// Each row is parsed on its own. Digests keep the case they were written in, and a leading
// backslash marks a line whose name is escaped. Without sfvFirst, one blank reads as the sum form:
// "deadbeef 352441C2" is then the 8-digit digest deadbeef for the name 352441C2.
const LineCase kLines[] = {
    // The sum form.
    {"two blanks", S(kMd5, "  abc.txt"), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kMd5), A::Md5},
    {"binary mark", S(kMd5, " *abc.txt"), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kMd5), A::Md5},
    {"one blank", S(kMd5, " abc.txt"), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kMd5), A::Md5},
    {"CR LF", S(kMd5, "  abc.txt\r"), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kMd5), A::Md5},
    {"upper case", "900150983CD24FB0D6963F7D28E17F72  abc.txt", {}, false, ChecksumLineKind::Entry, "abc.txt",
     "900150983CD24FB0D6963F7D28E17F72", A::Md5},
    {"name with blanks kept whole", S(kSha1, "  a b  c "), {}, false, ChecksumLineKind::Entry, "a b  c ", S(kSha1), A::Sha1},
    {"name starting with a blank", S(kSha1, "   lead"), {}, false, ChecksumLineKind::Entry, " lead", S(kSha1), A::Sha1},
    {"escaped backslash and newline", S("\\", kSha256, "  a\\\\b\\nc"), {}, false, ChecksumLineKind::Entry,
     "a\\b\nc", S(kSha256), A::Sha256},
    {"escaped carriage return", S("\\", kSha256, "  c\\rr"), {}, false, ChecksumLineKind::Entry, "c\rr", S(kSha256), A::Sha256},
    {"unescaped backslash kept", S(kSha256, "  a\\b"), {}, false, ChecksumLineKind::Entry, "a\\b", S(kSha256), A::Sha256},
    {"bad escape", S("\\", kSha256, "  a\\qb"), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"lone backslash at the end", S("\\", kSha256, "  ab\\"), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"Japanese name", S(kSha1, "  日本語.txt"), {}, false, ChecksumLineKind::Entry, "日本語.txt", S(kSha1), A::Sha1},
    {"non-UTF-8 name", S(kSha1, "  caf\xE9"), {}, false, ChecksumLineKind::Entry, "caf\xE9", S(kSha1), A::Sha1},
    // Lengths.
    {"8 digits CRC-32", "352441C2  abc.txt", {}, false, ChecksumLineKind::Entry, "abc.txt", "352441C2", A::Crc32},
    {"48 digits Tiger", S(std::string(48, 'a'), "  t"), {}, false, ChecksumLineKind::Entry, "t", std::string(48, 'a'), A::Tiger},
    {"96 digits SHA-384", S(std::string(96, 'b'), "  t"), {}, false, ChecksumLineKind::Entry, "t", std::string(96, 'b'), A::Sha384},
    {"128 digits SHA-512", S(std::string(128, 'c'), "  t"), {}, false, ChecksumLineKind::Entry, "t", std::string(128, 'c'), A::Sha512},
    {"32 digits with -a rmd128", S(kMd5, "  t"), A::Ripemd128, false, ChecksumLineKind::Entry, "t", S(kMd5), A::Ripemd128},
    {"40 digits with -a rmd160", S(kSha1, "  t"), A::Ripemd160, false, ChecksumLineKind::Entry, "t", S(kSha1), A::Ripemd160},
    {"length not that of -a", S(kMd5, "  t"), A::Sha256, false, ChecksumLineKind::Malformed, "", "", {}},
    {"unknown length", S(std::string(31, 'a'), "  t"), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    // The tag form.
    {"tag", S("SHA256 (abc.txt) = ", kSha256), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kSha256), A::Sha256},
    {"tag without blanks around =", S("SHA256 (abc.txt)=", kSha256), {}, false, ChecksumLineKind::Entry, "abc.txt",
     S(kSha256), A::Sha256},
    {"rhash padding and lower case tag", S("md5   (abc.txt) = ", kMd5), {}, false, ChecksumLineKind::Entry, "abc.txt",
     S(kMd5), A::Md5},
    {"rhash RMD160", S("RMD160 (x) = ", kSha1), {}, false, ChecksumLineKind::Entry, "x", S(kSha1), A::Ripemd160},
    {"RIPEMD-128 with hyphen", S("RIPEMD-128 (x) = ", kMd5), {}, false, ChecksumLineKind::Entry, "x", S(kMd5), A::Ripemd128},
    {"tag beats -a", S("MD5 (x) = ", kMd5), A::Sha256, false, ChecksumLineKind::Entry, "x", S(kMd5), A::Md5},
    {"name holding ') = '", S("SHA1 (a) = b) = ", kSha1), {}, false, ChecksumLineKind::Entry, "a) = b", S(kSha1), A::Sha1},
    {"escaped tag line", S("\\SHA1 (n\\nl) = ", kSha1), {}, false, ChecksumLineKind::Entry, "n\nl", S(kSha1), A::Sha1},
    {"tag with the wrong length", S("SHA256 (x) = ", kMd5), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"tag we do not compute", S("WHIRLPOOL (x) = ", kMd5), {}, false, ChecksumLineKind::UnknownAlgorithm, "", "", {}},
    {"tag with an empty name", S("MD5 () = ", kMd5), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    // SFV.
    {"SFV", "abc.txt 352441C2", {}, false, ChecksumLineKind::Entry, "abc.txt", "352441C2", A::Crc32},
    {"SFV name with blanks", "a b.txt   352441c2", {}, false, ChecksumLineKind::Entry, "a b.txt", "352441c2", A::Crc32},
    {"SFV with CR LF", "abc.txt 352441C2\r", {}, false, ChecksumLineKind::Entry, "abc.txt", "352441C2", A::Crc32},
    {"hex name read as a sum line", "deadbeef 352441C2", {}, false, ChecksumLineKind::Entry, "352441C2", "deadbeef", A::Crc32},
    {"hex name in an .sfv file", "deadbeef 352441C2", {}, true, ChecksumLineKind::Entry, "deadbeef", "352441C2", A::Crc32},
    {"SFV with a longer digest", S("x.iso ", kSha256), {}, true, ChecksumLineKind::Entry, "x.iso", S(kSha256), A::Sha256},
    {"longer digest outside an .sfv file", S("x.iso ", kSha256), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    // Blanks before the digest or the tag, as coreutils allows.
    {"blank before the digest", S(" ", kMd5, "  abc.txt"), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kMd5), A::Md5},
    {"tab before the digest", S("\t", kMd5, " *abc.txt"), {}, false, ChecksumLineKind::Entry, "abc.txt", S(kMd5), A::Md5},
    {"blanks before the tag", S(" \t SHA1 (x) = ", kSha1), {}, false, ChecksumLineKind::Entry, "x", S(kSha1), A::Sha1},
    {"blank before an escaped line", S(" \\", kSha256, "  a\\nb"), {}, false, ChecksumLineKind::Entry, "a\nb",
     S(kSha256), A::Sha256},
    {"blank before an SFV name kept", " lead 352441C2", {}, true, ChecksumLineKind::Entry, " lead", "352441C2", A::Crc32},
    // Lines that are not entries.
    {"empty", "", {}, false, ChecksumLineKind::Ignored, "", "", {}},
    {"blank", " \t", {}, false, ChecksumLineKind::Ignored, "", "", {}},
    {"CR alone", "\r", {}, false, ChecksumLineKind::Ignored, "", "", {}},
    {"SFV comment", "; Generated by something", {}, false, ChecksumLineKind::Ignored, "", "", {}},
    {"hash comment", "# made by hand", {}, false, ChecksumLineKind::Ignored, "", "", {}},
    {"words", "hello world", {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"digest alone", S(kMd5), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"digest and blanks", S(kMd5, "  "), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"digest and a mark only", S(kMd5, " *"), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"NUL in the name", S(kMd5, "  a", std::string(1, '\0')), {}, false, ChecksumLineKind::Malformed, "", "", {}},
    {"half a tag", "SHA256 (abc.txt", {}, false, ChecksumLineKind::Malformed, "", "", {}},
};

TEST(ChecksumLine, EveryFormAndEveryWayItGoesWrong)
{
    // Lines that are not entries are checked only for their kind, since their other fields have
    // nothing to compare.
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        ChecksumParseOptions options;
        options.givenAlgorithm = c.given;
        options.sfvFirst = c.sfvFirst;
        const ChecksumLine parsed = ParseChecksumLine(c.line, options);
        EXPECT_EQ(parsed.kind, c.kind);
        if (c.kind != ChecksumLineKind::Entry) continue;
        EXPECT_EQ(parsed.entry.name, c.name);
        EXPECT_EQ(parsed.entry.digest, c.digest);
        // The expected algorithm is optional, so the parsed one is wrapped to compare.
        EXPECT_EQ(std::optional(parsed.entry.algorithm), c.algorithm);
    }
}

// Our own lines read back to what was written, for every algorithm and
// names that need escaping.
TEST(ChecksumLine, SumAndTagLinesReadBack)
{
    // Names with a backslash, a newline, a carriage return, a leading blank, non-ASCII and
    // non-UTF-8 bytes, and one holding ") = " that a tag line must not split at.
    const std::string names[] = {"plain.txt", "a\\b", "n\nl", "c\rr", " lead", "日本語", "caf\xE9", "x) = y"};
    for (const Algorithm& a : Algorithms()) {
        const AlgorithmId algorithm = a.id;
        // A digest of the algorithm's own length, all 'A', so only the length decides whether it
        // fits.
        const std::string digest(a.DigestDigits(), 'A');
        for (const std::string& name : names) {
            for (bool tag : {false, true}) {
                // Each name goes through both writers, the tag form and the sum form.
                std::string line = tag ? TagLine(algorithm, digest, name) : SumLine(digest, name);
                SCOPED_TRACE(line);
                // The writers end each line with a newline, which the parser is not given, so the
                // newline is checked and then removed.
                ASSERT_EQ(line.back(), '\n');
                line.pop_back();
                ChecksumParseOptions options;
                // RIPEMD has no length of its own: the sum form needs -a.
                if (!tag) options.givenAlgorithm = algorithm;
                const ChecksumLine parsed = ParseChecksumLine(line, options);
                ASSERT_EQ(parsed.kind, ChecksumLineKind::Entry);
                EXPECT_EQ(parsed.entry.name, name);
                EXPECT_EQ(parsed.entry.digest, digest);
                EXPECT_EQ(parsed.entry.algorithm, algorithm);
            }
        }
    }
}

TEST(ChecksumText, ByteOrderMarkLineNumbersAndCounts)
{
    const std::string text = "\xEF\xBB\xBF" + S(kMd5, "  first\r\n") +  // 1
                             "; comment\r\n" +                        // 2
                             "garbage\r\n" +                          // 3
                             "\r\n" +                                 // 4
                             S("BLAKE2s (x) = ", kMd5, "\r\n") +       // 5
                             "second 352441C2";                       // 6, no line end
    // Empty options: no -a, and not SFV from the file's name.
    const ChecksumList list = ParseChecksumText(text, {});
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].name, "first");
    // Line numbers count every line, ignored ones too, and the byte-order mark does not shift
    // them.
    EXPECT_EQ(list.entries[0].line, 1u);
    EXPECT_EQ(list.entries[1].name, "second");
    EXPECT_EQ(list.entries[1].line, 6u);
    // Malformed and unknown-algorithm lines are kept only as their line numbers.
    EXPECT_EQ(list.malformedLines, std::vector<size_t>{3});
    EXPECT_EQ(list.unknownAlgorithmLines, std::vector<size_t>{5});
}

// What a reader hands on for text fed in pieces of the given size: an
// entry as "NAME=DIGEST", any other line as its kind, each with its number.
std::vector<std::string> ReadInPieces(std::string_view text, size_t piece, bool sfvName = false)
{
    std::vector<std::string> got;
    ChecksumParseOptions options;
    options.sfvFirst = sfvName;
    // The callback gets each line once its form is settled, and every kind carries its number in
    // entry.line.
    ChecksumReader reader(options, [&](ChecksumLine&& line) {
        std::string shown = std::to_string(line.entry.line) + ":";
        switch (line.kind) {
        // Blank and comment lines are left out of the record.
        case ChecksumLineKind::Ignored: return;
        case ChecksumLineKind::Entry: shown += line.entry.name + "=" + line.entry.digest; break;
        case ChecksumLineKind::Malformed: shown += "malformed"; break;
        case ChecksumLineKind::UnknownAlgorithm: shown += "unknown"; break;
        }
        got.push_back(shown);
    });
    // The last piece may be shorter; substr clamps it to what is left of the text.
    for (size_t at = 0; at < text.size(); at += piece) reader.Feed(text.substr(at, piece));
    // Finish hands on whatever is still held, such as a last line without a line end or lines
    // still waiting for their form.
    reader.Finish();
    return got;
}

// A whole text, and the lines a reader should hand on from it, written in the ReadInPieces form.
struct FormCase {
    std::string_view what;
    std::string text;
    std::vector<std::string> read;
};

// Whether a list is SFV is told by its lines: "20231231 backup.tar
// E6C1C582" names "20231231 backup.tar" in an SFV file and "backup.tar
// E6C1C582" in a sum file. Lines read in order, whatever the pieces.
TEST(ChecksumReader, SfvIsToldByTheFilesLines)
{
    // With one blank between fields, SFV takes the last field as the CRC-32 and the rest as the
    // name, while the sum form takes the first field as an 8-digit digest and the rest as the
    // name.
    const std::string ambiguous = "20231231 backup.tar E6C1C582\n";
    const std::string sfvName = "20231231 backup.tar=E6C1C582";
    const std::string sumName = "backup.tar E6C1C582=20231231";
    // A "; " comment marks SFV and a sum line marks sum, whichever comes first, and later lines do
    // not switch it. Lines before any mark are held and read once the form is known; with no mark
    // by Finish they read as sum lines. Tag lines set no form, and once SFV is set a 64-digit SFV
    // digest is taken.
    const FormCase cases[] = {
        {"comment header first", "; made by rhash\n" + ambiguous, {"2:" + sfvName}},
        {"an SFV line after it", ambiguous + "junk\nplain 352441C2\n", {"1:" + sfvName, "2:malformed", "3:plain=352441C2"}},
        {"a sum line after it", ambiguous + S(kMd5, "  m\n"), {"1:" + sumName, S("2:m=", kMd5)}},
        {"a sum line before an SFV comment", S(kMd5, "  m\n; c\n") + ambiguous, {S("1:m=", kMd5), "3:" + sumName}},
        {"nothing tells: sum", ambiguous + ambiguous, {"1:" + sumName, "2:" + sumName}},
        {"a longer SFV digest once SFV", S("; c\nx.iso ", kSha256, "\n"), {S("2:x.iso=", kSha256)}},
        {"tag lines tell nothing", S("MD5 (t) = ", kMd5, "\n") + ambiguous + "; c\n", {S("1:t=", kMd5), "2:" + sfvName}},
        {"a byte-order mark before the header", "\xEF\xBB\xBF; c\n" + ambiguous, {"2:" + sfvName}},
    };
    for (const FormCase& c : cases) {
        // Pieces of one byte, seven bytes and the whole text cut lines and line ends at every
        // place, and the output must not change.
        for (size_t piece : {size_t{1}, size_t{7}, c.text.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(ReadInPieces(c.text, piece), c.read);
        }
    }
    // An .sfv file is SFV from its name; a sum line there still reads.
    EXPECT_EQ(ReadInPieces(S(kMd5, "  m\n") + ambiguous, 5, true),
              (std::vector<std::string>{S("1:m=", kMd5), "2:" + sfvName}));
}

// Nothing in the lines tells the form: the reading whose names exist
// wins, sum lines when both or neither do (rhash's SFV output without its
// header, saved under another name, is read right).
TEST(ChecksumReader, UndecidedLinesReadTheWayWhoseFilesExist)
{
    // A different CRC field from the test above; here only nameExists can settle the form.
    const std::string ambiguous = "20231231 backup.tar 46EA081F\n";
    const std::string sfvName = "20231231 backup.tar=46EA081F";
    const std::string sumName = "backup.tar 46EA081F=20231231";
    const struct {
        std::string_view what;
        std::vector<std::string> existing;
        std::vector<std::string> read;
    } cases[] = {
        {"the SFV name exists", {"20231231 backup.tar"}, {"1:" + sfvName}},
        {"the sum name exists", {"backup.tar 46EA081F"}, {"1:" + sumName}},
        {"both exist", {"20231231 backup.tar", "backup.tar 46EA081F"}, {"1:" + sumName}},
        {"neither exists", {}, {"1:" + sumName}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChecksumParseOptions options;
        // nameExists answers true only for names in the case's list, and the reader asks it about
        // the two readings of the line.
        options.nameExists = [&](const std::string& name) {
            return std::find(c.existing.begin(), c.existing.end(), name) != c.existing.end();
        };
        std::vector<std::string> got;
        ChecksumReader reader(options, [&](ChecksumLine&& line) {
            got.push_back(std::to_string(line.entry.line) + ":" + line.entry.name + "=" + line.entry.digest);
        });
        // A single line is fed, so no other line can tell the form and only nameExists settles it.
        reader.Feed(ambiguous);
        reader.Finish();
        EXPECT_EQ(got, c.read);
    }
}

// Lines waiting for the form are held up to a bound, then read as sum
// lines, so an endless list of them is read in bounded memory too.
TEST(ChecksumReader, HeldLinesHaveABound)
{
    // Under the sum reading deadbeef is the 8-digit digest and cafebabe the name; SFV would swap
    // them, so the name check below shows every line was read as a sum line.
    const std::string ambiguous = "deadbeef cafebabe\n";
    // Ten lines more than the bound holds, so the held bytes must pass kMaxHeldBytes before the
    // input ends.
    const size_t lines = ChecksumReader::kMaxHeldBytes / ambiguous.size() + 10;
    size_t seen = 0;
    size_t seenBeforeEnd = 0;
    ChecksumReader reader({}, [&](ChecksumLine&& line) {
        ++seen;
        // The numbers run 1, 2, 3 with no gap, so held lines come out in order once they are
        // released.
        EXPECT_EQ(line.entry.line, seen);
        EXPECT_EQ(line.entry.name, "cafebabe");
    });
    for (size_t i = 0; i < lines; ++i) reader.Feed(ambiguous);
    // Lines counted before Finish show the bound released them while input was still coming, not
    // only at the end.
    seenBeforeEnd = seen;
    reader.Finish();
    EXPECT_GT(seenBeforeEnd, 0u);
    EXPECT_EQ(seen, lines);
}

// A line longer than any checksum line is badly formed, told when it
// passes the bound (before its end), and its bytes are not kept; the line
// after it reads as usual. A line just at the bound still reads.
TEST(ChecksumReader, OverLongLinesArePassedOver)
{
    // 32 digits, two blanks and a name that fills the rest make exactly kMaxChecksumLine bytes;
    // one more n makes tooLong.
    const std::string longest = S(kMd5, "  ", std::string(kMaxChecksumLine - kMd5.size() - 2, 'n'));
    const std::string tooLong = longest + "n";
    // Two piece sizes, so the long line is seen both cut across many feeds and in fewer, larger
    // ones.
    for (size_t piece : {size_t{4096}, size_t{100000}}) {
        SCOPED_TRACE(piece);
        const std::string text = tooLong + "\n" + longest + "\n" + S(kMd5, "  after");
        const std::vector<std::string> read = ReadInPieces(text, piece);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0], "1:malformed");
        // The line at the bound reads as an entry whose name starts with n's; only that start is
        // compared.
        EXPECT_EQ(read[1].substr(0, 5), "2:nnn");
        EXPECT_EQ(read[2], S("3:after=", kMd5));
    }
    size_t told = 0;
    ChecksumReader reader({}, [&](ChecksumLine&& line) {
        ++told;
        EXPECT_EQ(line.kind, ChecksumLineKind::Malformed);
    });
    // 64 KiB of NUL bytes per feed, with no line end, until more than kMaxChecksumLine bytes have
    // gone in.
    const std::string zeros(1 << 16, '\0');
    for (size_t fed = 0; fed <= kMaxChecksumLine; fed += zeros.size()) reader.Feed(zeros);
    // Told once as soon as the bound is passed, and not again at Finish, though the line never
    // ended.
    EXPECT_EQ(told, 1u);  // before the line ends
    reader.Finish();
    EXPECT_EQ(told, 1u);
}

// Whatever bytes come in, parsing ends and every line lands somewhere.
TEST(ChecksumText, ArbitraryBytesNeverBreakIt)
{
    // A fixed seed makes the 200 rounds of pseudo-random text the same on every run.
    uint32_t x = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const size_t n = x % 300;
        for (size_t i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            // Characters that make up digests, tags, marks, escapes, comments, line ends and a
            // NUL; sizeof - 1 leaves out only the literal's closing terminator.
            static constexpr char kAlphabet[] = "0123456789abcdefABCDEF ()=*\\\n\r;#\t\xE9\0SHAMD";
            text += kAlphabet[(x >> 16) % (sizeof kAlphabet - 1)];
        }
        const ChecksumList list = ParseChecksumText(text, {});
        // Counts lines as the parser must: "a\nb" is 2, "a\n" is 1 and an empty text is 0.
        size_t lines = std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1);
        // Ignored lines go in no list, so the three lists together hold at most one item per line.
        EXPECT_LE(list.entries.size() + list.malformedLines.size() + list.unknownAlgorithmLines.size(), lines);
        // Every entry that comes out must have a name and a digest of its algorithm's length.
        for (const ChecksumEntry& e : list.entries) {
            EXPECT_FALSE(e.name.empty());
            EXPECT_EQ(e.digest.size(), AlgorithmOf(e.algorithm).DigestDigits());
        }
    }
}

// A line taken apart before any algorithm is settled, as a pasted digest is
// read: any tag, any digest length; nothing for what is no such line.
TEST(ChecksumLine, SplitLeavesTheAlgorithmOpen)
{
    struct Case {
        std::string line;
        std::optional<ChecksumLineParts> parts;
    };
    // Neither tag nor digest length is checked: any tag and a 4- or 3-digit digest pass, and the
    // sum form leaves the tag empty. A lone digest, prose, a tag with no digest and a bad escape
    // give nullopt.
    const Case cases[] = {
        {S("SHA256 (a b.txt) = ", kMd5), ChecksumLineParts{"SHA256", "a b.txt", S(kMd5)}},
        {"BLAKE2b(x)= 0123", ChecksumLineParts{"BLAKE2b", "x", "0123"}},
        {S(" \\SHA1 (n\\nl) = ", kSha1), ChecksumLineParts{"SHA1", "n\nl", S(kSha1)}},
        {S(kSha1, " *image.bin\r"), ChecksumLineParts{"", "image.bin", S(kSha1)}},
        {"abc  x", ChecksumLineParts{"", "x", "abc"}},
        {S("\\", kSha256, "  a\\\\b"), ChecksumLineParts{"", "a\\b", S(kSha256)}},
        {S(kMd5), std::nullopt},
        {"hello world", std::nullopt},
        {"SHA256 (x) = ", std::nullopt},
        {S("\\", kSha256, "  a\\qb"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<ChecksumLineParts> got = SplitChecksumLine(c.line);
        ASSERT_EQ(got.has_value(), c.parts.has_value());
        if (!got) continue;
        EXPECT_EQ(got->tag, c.parts->tag);
        EXPECT_EQ(got->name, c.parts->name);
        EXPECT_EQ(got->digest, c.parts->digest);
    }
}

// The .sfv extension counts in any case and after a folder; a name that is only "sfv" has no
// extension.
TEST(ChecksumText, SfvFileNames)
{
    EXPECT_TRUE(IsSfvFileName("release.sfv"));
    EXPECT_TRUE(IsSfvFileName("dir/RELEASE.SFV"));
    EXPECT_FALSE(IsSfvFileName("SHA256SUMS"));
    EXPECT_FALSE(IsSfvFileName("sfv"));
}

TEST(ChecksumText, ListedNamesAreTakenFromTheChecksumFilesFolder)
{
    // A checksum file with no folder, or in ./, leaves the listed name as it is.
    EXPECT_EQ(ListedFilePath("SUMS", "a.txt"), "a.txt");
    EXPECT_EQ(ListedFilePath("./SUMS", "a.txt"), "a.txt");
#ifdef _WIN32
    // Joined with the system's separator; a name with a drive or from the
    // root of one is taken as it is.
    EXPECT_EQ(ListedFilePath("sub/SUMS", "a.txt"), "sub\\a.txt");
    // Joined with a backslash, while the listed name's own forward slash is kept.
    EXPECT_EQ(ListedFilePath("C:\\data\\sums\\SUMS", "x/a.txt"), "C:\\data\\sums\\x/a.txt");
    EXPECT_EQ(ListedFilePath("C:\\SUMS", "a.txt"), "C:\\a.txt");
    EXPECT_EQ(ListedFilePath("sub\\SUMS", "D:\\abs\\a.txt"), "D:\\abs\\a.txt");
    EXPECT_EQ(ListedFilePath("sub\\SUMS", "\\abs\\a.txt"), "\\abs\\a.txt");
#else
    // The listed name is joined to the checksum file's folder; an absolute listed name is kept as
    // it is.
    EXPECT_EQ(ListedFilePath("sub/SUMS", "a.txt"), "sub/a.txt");
    EXPECT_EQ(ListedFilePath("/data/sums/SUMS", "x/a.txt"), "/data/sums/x/a.txt");
    EXPECT_EQ(ListedFilePath("/SUMS", "a.txt"), "/a.txt");
    EXPECT_EQ(ListedFilePath("sub/SUMS", "/abs/a.txt"), "/abs/a.txt");
#endif
    // For "-" there is no folder, so the listed name is used as it is.
    EXPECT_EQ(ListedFilePath("-", "a.txt"), "a.txt");
}

}  // namespace
}  // namespace kelvash
