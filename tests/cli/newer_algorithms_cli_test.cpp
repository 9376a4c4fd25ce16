// The newer algorithms beside the tools that write them (openssl, b2sum,
// b3sum, xxhsum, rhash): the same digests for lengths across every block,
// rate and chunk edge, their checksum files pass our check and ours pass
// theirs. A tool not installed skips its cases (scripts/setup.sh installs
// them).
#include <gtest/gtest.h>

#include <map>

#include "../digest/digest_test_support.h"
#include "cli_runner.h"
#include "digest/algorithms.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

// Block edges of SHA3-512 (72), BLAKE2b (128), SHA3-256 (136), BLAKE3's
// chunk (1024) and a tree of several, and a large odd size.
constexpr size_t kLengths[] = {0,    1,    63,   64,   65,   71,   72,   73,   127,  128,
                               129,  135,  136,  137,  1023, 1024, 1025, 2049, (1u << 20) + 3};

std::string FileName(size_t length) { return "len" + std::to_string(length) + ".bin"; }

struct Peer {
    std::string_view algorithm;       // ours
    std::vector<std::string> command;  // writes "digest  name" (or " *name") lines
    bool binaryMark;                   // its lines carry " *" before the name
};

std::vector<Peer> Peers()
{
    return {
        {"sha3-256", {"openssl", "dgst", "-sha3-256", "-r"}, true},
        {"sha3-512", {"openssl", "dgst", "-sha3-512", "-r"}, true},
        {"blake2b", {"openssl", "dgst", "-blake2b512", "-r"}, true},
        {"blake2b", {"b2sum"}, false},
        {"blake3", {"b3sum"}, false},
        {"xxh128", {"xxhsum", "-H2"}, false},
    };
}

class NewerAlgorithmsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t length : kLengths) {
            const std::vector<uint8_t> bytes = RandomBytes(length, static_cast<uint32_t>(length));
            dir_.Write(FileName(length), std::string(bytes.begin(), bytes.end()));
        }
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (size_t length : kLengths) files.push_back(FileName(length));
        return files;
    }

    RunResult Ours(const std::vector<std::string>& args) const
    {
        return RunCli(scratch_.Path(), dir_.Path().string(), args);
    }

    // The tool run on args; false (and the case skipped) when it is not installed.
    bool Tool(std::vector<std::string> command, const std::vector<std::string>& args, RunResult& result) const
    {
        const std::string path = FindProgram(command.front());
        if (path.empty()) return false;
        command.front() = path;
        command.insert(command.end(), args.begin(), args.end());
        result = RunProgram(scratch_.Path(), dir_.Path().string(), command);
        return true;
    }

    TempDir dir_;
    TempDir scratch_;
};

TEST_F(NewerAlgorithmsCli, DigestsEqualThePeersAcrossBlockEdges)
{
    size_t ran = 0;
    for (const Peer& peer : Peers()) {
        SCOPED_TRACE(peer.command.front() + " " + std::string(peer.algorithm));
        RunResult theirs;
        if (!Tool(peer.command, Files(), theirs)) continue;
        ++ran;
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        std::string expected = theirs.out;
        if (peer.binaryMark)
            for (size_t at = expected.find(" *"); at != std::string::npos; at = expected.find(" *", at + 2))
                expected.replace(at, 2, "  ");
        std::vector<std::string> args{"-a", std::string(peer.algorithm), "--lower"};
        const std::vector<std::string> files = Files();
        args.insert(args.end(), files.begin(), files.end());
        const RunResult ours = Ours(args);
        EXPECT_EQ(ours.status, 0) << ours.err;
        EXPECT_EQ(ours.out, expected);
    }
    if (ran == 0) GTEST_SKIP() << "none of openssl, b2sum, b3sum, xxhsum is installed";
}

// The files the tools write, in each of their forms, pass our check: sum
// lines with -a, tag lines by their tag alone.
TEST_F(NewerAlgorithmsCli, ThePeersChecksumFilesPassOurCheck)
{
    struct Form {
        std::vector<std::string> command;
        std::string_view algorithm;  // -a, for untagged lines
    };
    const std::vector<Form> forms = {
        {{"openssl", "dgst", "-sha3-256"}, ""},  // SHA3-256(name)= digest
        {{"openssl", "dgst", "-sha3-512"}, ""},
        {{"openssl", "dgst", "-blake2b512"}, ""},  // BLAKE2B-512(name)= digest
        {{"openssl", "dgst", "-sha3-512", "-r"}, "sha3-512"},
        {{"b2sum"}, "blake2b"},
        {{"b2sum", "--tag"}, ""},  // BLAKE2b (name) = digest
        {{"rhash", "--sha3-256", "--bsd"}, ""},
        {{"rhash", "--sha3-512", "--bsd"}, ""},
        {{"b3sum"}, "blake3"},
        {{"xxhsum", "-H2"}, "xxh128"},
        {{"xxhsum", "-H2", "--tag"}, ""},  // XXH128 (name) = digest
    };
    size_t ran = 0;
    for (const Form& form : forms) {
        SCOPED_TRACE(::testing::PrintToString(form.command));
        RunResult theirs;
        if (!Tool(form.command, Files(), theirs)) continue;
        ++ran;
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        dir_.Write("SUMS", theirs.out);
        std::vector<std::string> args{"-c", "SUMS"};
        if (!form.algorithm.empty()) args = {"-c", "-a", std::string(form.algorithm), "SUMS"};
        const RunResult r = Ours(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        std::string expected;
        for (const std::string& file : Files()) expected += file + ": OK\n";
        EXPECT_EQ(r.out, expected);
    }
    if (ran == 0) GTEST_SKIP() << "none of the tools is installed";
}

// Our sum and tag lines pass the check of the tools that check.
TEST_F(NewerAlgorithmsCli, OurLinesPassThePeersCheck)
{
    struct Checker {
        std::string_view algorithm;
        std::string_view format;
        std::vector<std::string> command;  // checks the file named last
    };
    const std::vector<Checker> checkers = {
        {"blake2b", "sum", {"b2sum", "-c"}},
        {"blake2b", "tag", {"b2sum", "-c"}},
        {"sha3-256", "tag", {"rhash", "-c"}},
        {"sha3-512", "tag", {"rhash", "-c"}},
        {"blake3", "sum", {"b3sum", "-c"}},
        {"xxh128", "sum", {"xxhsum", "-c"}},
        {"xxh128", "tag", {"xxhsum", "-c"}},
    };
    size_t ran = 0;
    for (const Checker& c : checkers) {
        SCOPED_TRACE(c.command.front() + " " + std::string(c.algorithm) + " " + std::string(c.format));
        if (FindProgram(c.command.front()).empty()) continue;
        ++ran;
        std::vector<std::string> args{"-a", std::string(c.algorithm), "--format", std::string(c.format),
                                      "--lower", "-o", "SUMS"};
        const std::vector<std::string> files = Files();
        args.insert(args.end(), files.begin(), files.end());
        const RunResult ours = Ours(args);
        ASSERT_EQ(ours.status, 0) << ours.err;
        RunResult theirs;
        ASSERT_TRUE(Tool(c.command, {"SUMS"}, theirs));
        EXPECT_EQ(theirs.status, 0) << theirs.out << theirs.err;
    }
    if (ran == 0) GTEST_SKIP() << "none of b2sum, rhash, b3sum, xxhsum is installed";
}

}  // namespace
}  // namespace kelvash::testing
