// Checking a checksum file in core: verdicts in line order among the lines
// that are no entry, names found beside the list, the entries of a block
// digested as one run whatever their algorithms, and the ways a check ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checksum_verify.h"
#include "core/abc_digests.h"
#include "core/core_test_files.h"
#include "platform/system_error.h"

namespace kelvash {
namespace {

using namespace testing;

std::string VerdictWord(CheckVerdict v)
{
    switch (v) {
    case CheckVerdict::Ok: return "ok";
    case CheckVerdict::Failed: return "failed";
    case CheckVerdict::Unreadable: return "unreadable";
    case CheckVerdict::MissingIgnored: return "ignored";
    }
    return "?";
}

// Everything a check hands on, as one line each, in the order it came (a
// "block" after each read of the list, the last one finding its end).
struct Recorder {
    std::vector<std::string> events;
    std::vector<int> fileErrors;
    int endAfterVerdicts = -1;  // the verdict handler says stop after this many

    ChecksumVerifyHandlers Handlers()
    {
        ChecksumVerifyHandlers h;
        h.verdict = [this](const EntryCheck& c) {
            events.push_back(VerdictWord(c.verdict) + " " + c.entry.name + " " +
                             std::string(AlgorithmOf(c.entry.algorithm).cliName));
            return endAfterVerdicts < 0 || static_cast<int>(events.size()) < endAfterVerdicts;
        };
        h.badLine = [this](const ChecksumLine& line) {
            events.push_back((line.kind == ChecksumLineKind::UnknownAlgorithm ? "unknown line " : "bad line ") +
                             std::to_string(line.entry.line));
            return true;
        };
        h.blockDone = [this] {
            events.push_back("block");
            return true;
        };
        h.fileError = [this](int error) { fileErrors.push_back(error); };
        return h;
    }
};

class ChecksumVerify : public ::testing::Test {
protected:
    // A list in its own folder naming files beside it, so they are found
    // there and not in the current folder.
    std::string List(const std::string& text)
    {
        t_.MakeFolder("sums");
        t_.Write("sums/abc.txt", "abc");
        t_.Write("sums/other.txt", "other");
        return t_.Write("sums/SUMS", text);
    }

    TempTree t_;
    Recorder seen_;
};

TEST_F(ChecksumVerify, VerdictsComeInLineOrderAmongTheBadLines)
{
    const std::string list = List(std::string(kSha1Abc) + "  abc.txt\n" +                 // 1
                                  "not a line\n" +                                         // 2
                                  "SHA256 (abc.txt) = " + std::string(kSha256Abc) + "\n" +  // 3
                                  "WHIRLPOOL (abc.txt) = 00\n" +                           // 4
                                  std::string(kMd5Abc) + "  other.txt\n" +                 // 5
                                  std::string(kMd5Abc) + "  gone.txt\n" +                  // 6
                                  "# a comment\n");                                        // 7
    const ChecksumFileCheck check = VerifyChecksumFile(list, {}, seen_.Handlers());
    EXPECT_EQ(seen_.events, (std::vector<std::string>{"ok abc.txt sha1", "bad line 2", "ok abc.txt sha256",
                                                      "unknown line 4", "failed other.txt md5",
                                                      "unreadable gone.txt md5", "block", "block"}));
    EXPECT_TRUE(check.opened);
    EXPECT_FALSE(check.readFailed);
    EXPECT_FALSE(check.ended);
    EXPECT_EQ(check.tally.entries, 4u);
    EXPECT_EQ(check.tally.ok, 2u);
    EXPECT_EQ(check.tally.failed, 1u);
    EXPECT_EQ(check.tally.unreadable, 1u);
    EXPECT_EQ(check.tally.malformed, 1u);
    EXPECT_EQ(check.tally.unknownAlgorithm, 1u);
    EXPECT_TRUE(seen_.fileErrors.empty());
}

// SHA-1 and SHA-256 lines of one block go to one digest run, in line
// order; a file named with several algorithms is read once for all of
// them, and its verdicts still come in line order among the others'.
TEST_F(ChecksumVerify, AlgorithmsMixedInABlockAreOneRun)
{
    const std::string list = List("SHA1 (abc.txt) = " + std::string(kSha1Abc) + "\n" + "MD5 (other.txt) = " +
                                  std::string(kMd5Abc) + "\n" + "SHA256 (abc.txt) = " + std::string(kSha256Abc) +
                                  "\n" + "SHA1 (abc.txt) = " + std::string(kSha1Abc) + "\n");
    std::vector<std::vector<std::vector<AlgorithmId>>> runs;  // per run, per read, its algorithms
    ChecksumVerifyOptions options;
    options.digest = [&](std::span<const InputJob> jobs, const InputJobDone& done) {
        runs.emplace_back();
        for (const InputJob& job : jobs) {
            runs.back().push_back({job.file.algorithm});
            runs.back().back().insert(runs.back().back().end(), job.file.more.begin(), job.file.more.end());
        }
        DigestInputJobs(jobs, done);
    };
    const ChecksumFileCheck check = VerifyChecksumFile(list, options, seen_.Handlers());
    using Reads = std::vector<std::vector<AlgorithmId>>;
    EXPECT_EQ(runs, (std::vector<Reads>{{{AlgorithmId::Sha1, AlgorithmId::Sha256}, {AlgorithmId::Md5}}}));
    EXPECT_EQ(seen_.events, (std::vector<std::string>{"ok abc.txt sha1", "failed other.txt md5", "ok abc.txt sha256",
                                                      "ok abc.txt sha1", "block", "block"}));
    EXPECT_EQ(check.tally.ok, 3u);
}

// -a takes every untagged line for its algorithm; --ignore-missing sets a
// missing file aside instead of failing it.
TEST_F(ChecksumVerify, GivenAlgorithmAndIgnoredMissingFiles)
{
    const std::string list = List(std::string(kSha1Abc) + "  abc.txt\n" + std::string(kSha1Abc) + "  gone.txt\n");
    ChecksumVerifyOptions options;
    options.algorithm = AlgorithmId::Ripemd160;
    options.ignoreMissing = true;
    const ChecksumFileCheck check = VerifyChecksumFile(list, options, seen_.Handlers());
    EXPECT_EQ(seen_.events, (std::vector<std::string>{"failed abc.txt rmd160", "ignored gone.txt rmd160", "block", "block"}));
    EXPECT_EQ(check.tally.missingIgnored, 1u);
}

// A handler that says stop ends the check: nothing more is handed on.
TEST_F(ChecksumVerify, AHandlerEndsTheCheck)
{
    std::string text;
    for (int i = 0; i < 20; ++i) text += std::string(kSha1Abc) + "  abc.txt\nbad\n";
    const std::string list = List(text);
    seen_.endAfterVerdicts = 1;
    const ChecksumFileCheck check = VerifyChecksumFile(list, {}, seen_.Handlers());
    EXPECT_EQ(seen_.events, (std::vector<std::string>{"ok abc.txt sha1"}));
    EXPECT_TRUE(check.ended);
    EXPECT_EQ(check.tally.ok, 1u);
}

TEST_F(ChecksumVerify, AChecksumFileThatCannotBeOpenedIsToldOnly)
{
    const ChecksumFileCheck check = VerifyChecksumFile(t_.Path("no such list"), {}, seen_.Handlers());
    EXPECT_FALSE(check.opened);
    EXPECT_TRUE(seen_.events.empty());
    ASSERT_EQ(seen_.fileErrors.size(), 1u);
    EXPECT_TRUE(platform::IsMissingPathError(seen_.fileErrors[0])) << seen_.fileErrors[0];
}

}  // namespace
}  // namespace kelvash
