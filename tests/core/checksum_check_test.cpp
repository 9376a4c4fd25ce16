// Verdicts, result lines, the closing summary and the pass rule of a
// checksum check, and a failure told the same way by every algorithm.
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#ifdef _WIN32
#include "support/windows_fixtures.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/checksum_check.h"
#include "core/core_test_files.h"
#include "core/digest_outcome.h"
#include "core/input_jobs.h"
#include "digest/file_digest.h"
#include "digest/io/io_error.h"
#include "platform/system_error.h"
#include "translations/translate.h"

namespace kelvash {
namespace {

using testing::TempTree;

#ifdef _WIN32
// Access denied comes as the platform's own code, a Windows error number there and an errno value
// elsewhere; Verify must count it as unreadable, not as missing.
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kAccessDenied = EACCES;
#endif

// Builds a successful outcome: the digest text with error code 0, which the verdict tests below
// treat as a read that worked.
DigestOutcome Read(std::string digest) { return {std::move(digest), 0}; }
// Builds a failed outcome with an empty digest, its code mapped from an errno-style value through
// FailureCodeFromErrno, the way the digest routines report failures.
DigestOutcome Error(int err) { return {"", FailureCodeFromErrno(err)}; }

// The outcome of one file as every run of files gives it.
DigestOutcome FileOutcome(const std::string& path, AlgorithmId algorithm)
{
    // Stays default-built if the callback is never called; otherwise the callback copies the
    // single outcome, and returning true lets the run go on.
    DigestOutcome got;
    const InputJob job{{path, algorithm}};
    // A span over one job sends the file down the same DigestInputJobs path that a list of many
    // files takes, so the outcome is what a real run would report.
    DigestInputJobs(std::span(&job, 1), [&](size_t, const DigestOutcome& outcome) {
        got = outcome;
        return true;
    });
    return got;
}

TEST(CheckVerdicts, DigestsCompareWithoutCaseAndFailuresAreSorted)
{
    ChecksumEntry e;
    e.digest = "900150983cd24fb0d6963f7d28e17f72";
    // The entry holds lower case and the outcome upper case, and they still match: case plays no
    // part in the comparison.
    EXPECT_EQ(Verify(e, Read("900150983CD24FB0D6963F7D28E17F72"), false), CheckVerdict::Ok);
    EXPECT_EQ(Verify(e, Read("900150983CD24FB0D6963F7D28E17F73"), false), CheckVerdict::Failed);
    // A digest one digit short gives Failed, the same verdict as a wrong digit, not an error.
    EXPECT_EQ(Verify(e, Read("900150983CD24FB0D6963F7D28E17F7"), false), CheckVerdict::Failed);
    // The third argument decides whether a missing file is passed over: without it a missing file
    // is Unreadable, with it MissingIgnored.
    EXPECT_EQ(Verify(e, Error(platform::MissingPathError()), false), CheckVerdict::Unreadable);
    EXPECT_EQ(Verify(e, Error(platform::MissingPathError()), true), CheckVerdict::MissingIgnored);
    // Only a missing file is ignored, not one that cannot be read.
    EXPECT_EQ(Verify(e, Error(kAccessDenied), true), CheckVerdict::Unreadable);
    // An input/output error also stays Unreadable when missing files are ignored.
    EXPECT_EQ(Verify(e, Error(platform::InputOutputError()), true), CheckVerdict::Unreadable);
}

TEST(CheckVerdicts, ResultLines)
{
    // Each verdict gives "NAME: WORD" and a newline, and a name with a blank is written as it is.
    EXPECT_EQ(CheckResultLine("a b", CheckVerdict::Ok), "a b: OK\n");
    EXPECT_EQ(CheckResultLine("a", CheckVerdict::Failed), "a: FAILED\n");
    EXPECT_EQ(CheckResultLine("a", CheckVerdict::Unreadable), "a: FAILED open or read\n");
    // A missing file that was ignored writes no line at all.
    EXPECT_EQ(CheckResultLine("a", CheckVerdict::MissingIgnored), "");
    // A backslash on its own leaves the name unescaped, so a\b is written as it stands.
    EXPECT_EQ(CheckResultLine("a\\b", CheckVerdict::Ok), "a\\b: OK\n");
    // A name holding a newline or carriage return is escaped whole: the line starts with a
    // backslash, the newline becomes \n and the backslash becomes \\, so the result stays on one
    // line and reads back.
    EXPECT_EQ(CheckResultLine("n\nl\\", CheckVerdict::Ok), "\\n\\nl\\\\: OK\n");
    EXPECT_EQ(CheckResultLine("c\rr", CheckVerdict::Ok), "\\c\\rr: OK\n");
}

// One summary case: the tally and rules fed in, the warning lines CheckSummary should give in
// order, and what CheckPassed should answer.
struct SummaryCase {
    std::string_view what;
    CheckTally tally;
    CheckRules rules;
    std::vector<std::string> lines;
    bool passed;
};

// Fills a tally in the order entries, ok, failed, unreadable, malformed, unknown algorithm,
// missing ignored, with the counts left out at zero; Tally(2, 1, 1) is two entries, one ok and one
// mismatch.
CheckTally Tally(size_t entries, size_t ok, size_t failed = 0, size_t unreadable = 0, size_t malformed = 0,
                 size_t unknown = 0, size_t ignored = 0)
{
    CheckTally t;
    t.entries = entries;
    t.ok = ok;
    t.failed = failed;
    t.unreadable = unreadable;
    t.malformed = malformed;
    t.unknownAlgorithm = unknown;
    t.missingIgnored = ignored;
    return t;
}

TEST(CheckSummary, WordedAsCoreutilsWordsIt)
{
    // coreutils' words are the English texts.
    texts::SetLanguage(texts::Language::English);
    // Each rule set turns on a single switch from the default: strict, ignoreMissing or
    // statusOnly.
    const CheckRules plain;
    CheckRules strict;
    strict.strict = true;
    CheckRules ignore;
    ignore.ignoreMissing = true;
    CheckRules status;
    status.statusOnly = true;
    // In these cases a mismatch or an unreadable file fails the check. Malformed and
    // unknown-algorithm lines only warn unless strict is on. No entries, or entries that were all
    // ignored missing files, fail. statusOnly drops every warning except the one for no properly
    // formatted lines.
    const SummaryCase cases[] = {
        {"all good", Tally(2, 2), plain, {}, true},
        {"one mismatch", Tally(2, 1, 1), plain, {"WARNING: 1 computed checksum did NOT match"}, false},
        {"two mismatches", Tally(3, 1, 2), plain, {"WARNING: 2 computed checksums did NOT match"}, false},
        {"unreadable", Tally(3, 1, 0, 2), plain, {"WARNING: 2 listed files could not be read"}, false},
        {"one bad line passes", Tally(2, 2, 0, 0, 1), plain, {"WARNING: 1 line is improperly formatted"}, true},
        {"bad lines fail with --strict", Tally(2, 2, 0, 0, 3), strict, {"WARNING: 3 lines are improperly formatted"},
         false},
        {"unknown algorithm", Tally(2, 2, 0, 0, 0, 1), plain, {"WARNING: 1 line names an unsupported algorithm"},
         true},
        {"unknown algorithm with --strict", Tally(2, 2, 0, 0, 0, 2), strict,
         {"WARNING: 2 lines name an unsupported algorithm"}, false},
        {"everything at once", Tally(4, 1, 1, 1, 1), plain,
         {"WARNING: 1 line is improperly formatted", "WARNING: 1 listed file could not be read",
          "WARNING: 1 computed checksum did NOT match"},
         false},
        {"no lines", Tally(0, 0, 0, 0, 5), plain, {"SUMS: no properly formatted checksum lines found"}, false},
        {"no lines, --status", Tally(0, 0), status, {"SUMS: no properly formatted checksum lines found"}, false},
        {"all missing ignored", Tally(2, 0, 0, 0, 0, 0, 2), ignore, {"SUMS: no file was verified"}, false},
        {"some missing ignored", Tally(2, 1, 0, 0, 0, 0, 1), ignore, {}, true},
        {"--status keeps quiet", Tally(3, 1, 1, 1, 1), status, {}, false},
    };
    // Sets the language back to Japanese when the test ends, however it ends, so later tests see
    // the texts they expect; the missing-file text below is compared in Japanese.
    struct BackToJapanese {
        ~BackToJapanese() { texts::SetLanguage(texts::Language::Japanese); }
    } back;
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // "SUMS" is the checksum file's name as the summary lines print it.
        EXPECT_EQ(CheckSummary(c.tally, "SUMS", c.rules), c.lines);
        EXPECT_EQ(CheckPassed(c.tally, c.rules), c.passed);
    }
}

// A file that is missing or not a regular file reads the same with CRC-32
// as with the hash components, through the program's own texts.
TEST(DigestOutcomes, FailuresReadTheSameWhicheverAlgorithm)
{
    TempTree tree;
#ifdef _WIN32
    // A device is the counterpart: a named pipe's one instance would be
    // taken by the first algorithm's open.
    const std::string fifo = testing::kDevicePath;
#else
    // A named pipe is not a regular file, so every algorithm must fail on it.
    const std::string fifo = tree.Fifo("fifo");
#endif
    const std::string folder = tree.MakeFolder("folder");
    const std::string missing = tree.Path("missing");
    // For the missing path, the pipe and the folder, CRC-32's outcome is taken first as the
    // reference.
    for (const std::string& path : {missing, fifo, folder}) {
        SCOPED_TRACE(path);
        const DigestOutcome crc = FileOutcome(path, AlgorithmId::Crc32);
        EXPECT_FALSE(crc.Ok());
        // Every algorithm after the first in the list must match CRC-32's outcome: the same code,
        // no digest and the same text.
        for (const Algorithm& a : Algorithms().subspan(1)) {
            const DigestOutcome other = FileOutcome(path, a.id);
            EXPECT_EQ(other.errorCode, crc.errorCode) << a.cliName;
            EXPECT_EQ(other.digest, "");
            EXPECT_EQ(FailureText(other.errorCode), FailureText(crc.errorCode));
        }
        // Only the missing path counts as Missing; the pipe and folder failures do not.
        EXPECT_EQ(crc.Missing(), path == missing);
    }
    // Outside the English test above the texts are Japanese, so the missing-file text is compared
    // in Japanese.
    EXPECT_EQ(FailureText(FileOutcome(missing, AlgorithmId::Sha256).errorCode), "ファイルが見つかりません");
}

// Results and exceptions of any digest routine (the one-file loop and the
// threads alike) come to the same outcomes.
TEST(DigestOutcomes, ResultsAndExceptionsBecomeOneCode)
{
    // hasRow with a digest text and no failure flags comes out as a successful outcome carrying
    // that text.
    DigestResult read;
    read.hasRow = true;
    read.text = "352441C2";
    EXPECT_EQ(OutcomeOf(read).digest, "352441C2");
    EXPECT_TRUE(OutcomeOf(read).Ok());

    // An open failure carries its error code across, and a missing-path code makes the outcome
    // Missing.
    DigestResult unopened;
    unopened.hasRow = true;
    unopened.openFailed = true;
    unopened.openError = platform::MissingPathError();
    EXPECT_EQ(OutcomeOf(unopened).errorCode, FailureCodeFromErrno(platform::MissingPathError()));
    EXPECT_TRUE(OutcomeOf(unopened).Missing());

    // Passes an empty result along with the exception, so the code comes from the exception alone.
    const auto thrown = [](auto e) { return OutcomeOf({}, std::make_exception_ptr(e)); };
    EXPECT_EQ(thrown(EInOutError(FailureCodeFromErrno(platform::MissingPathError()))).errorCode, FailureCodeFromErrno(platform::MissingPathError()));
    // bad_alloc maps to the out-of-memory code, and the other exceptions tried map to the
    // input/output code with no digest.
    EXPECT_EQ(thrown(std::bad_alloc()).errorCode, FailureCodeFromErrno(platform::OutOfMemoryError()));
    EXPECT_EQ(thrown(std::runtime_error("x")).errorCode, FailureCodeFromErrno(platform::InputOutputError()));
    EXPECT_EQ(thrown(std::runtime_error("x")).digest, "");
    // An exception wins over whatever the result held.
    EXPECT_FALSE(OutcomeOf(read, std::make_exception_ptr(std::runtime_error("x"))).Ok());
}

TEST(DigestOutcomes, DescriptorGivesTheFilesDigest)
{
    TempTree tree;
    // 200000 bytes, well over the 64 KiB a pipe holds, filled with a varying pattern so that a
    // dropped or reordered chunk changes the digest.
    std::string content(200000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    const std::string path = tree.Write("data", content);
    // One engine set serves every algorithm in turn.
    DigestEngines engines;
    for (const Algorithm& a : Algorithms()) {
        const AlgorithmId algorithm = a.id;
        SCOPED_TRACE(std::string(a.cliName));
#ifdef _WIN32
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
        const auto input = reinterpret_cast<platform::FileHandle>(readEnd);
        const auto write = [&](const char* data, size_t size) -> int64_t {
            DWORD n = 0;
            return ::WriteFile(writeEnd, data, static_cast<DWORD>(size), &n, nullptr) ? n : -1;
        };
        const auto closeWriteEnd = [&] { ::CloseHandle(writeEnd); };
        const auto closeReadEnd = [&] { ::CloseHandle(readEnd); };
#else
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const platform::FileHandle input = pipeFds[0];
        const auto write = [&](const char* data, size_t size) -> int64_t { return ::write(pipeFds[1], data, size); };
        const auto closeWriteEnd = [&] { ::close(pipeFds[1]); };
        const auto closeReadEnd = [&] { ::close(pipeFds[0]); };
#endif
        // The pipe holds 64 KiB: feed it from a thread.
        std::thread writer([&] {
            size_t at = 0;
            while (at < content.size()) {
                const int64_t n = write(content.data() + at, content.size() - at);
                // A failed or zero-byte write ends the feed instead of looping forever.
                if (n <= 0) break;
                at += static_cast<size_t>(n);
            }
            // Closing the write end gives the reader end of file, which lets DigestDescriptor
            // finish.
            closeWriteEnd();
        });
        std::atomic<uint64_t> read{0};
        // Reads on the calling thread while the writer fills the pipe; read counts the bytes
        // taken, as a progress counter would.
        const DigestOutcome fromPipe = DigestDescriptor(engines, input, algorithm, &read);
        writer.join();
        // The read end is closed only after the writer has joined, so no write meets a closed
        // pipe.
        closeReadEnd();
        // The same bytes, read from the file along the job path, give the digest that the pipe's
        // must equal.
        const DigestOutcome fromFile = FileOutcome(path, algorithm);
        ASSERT_TRUE(fromFile.Ok());
        EXPECT_TRUE(fromPipe.Ok());
        EXPECT_EQ(fromPipe.digest, fromFile.digest);
        EXPECT_EQ(read.load(), content.size());
    }
}

}  // namespace
}  // namespace kelvash
