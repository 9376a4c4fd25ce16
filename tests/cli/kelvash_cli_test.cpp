// kelvash-cli run as a program: algorithm names, the output lines, exit
// statuses and what goes to standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "../digest/digest_test_support.h"
#include "cli_runner.h"
#include "digest/io/io_error.h"
#include "support/deep_tree.h"
#include "support/temp_dir.h"
#include "support/without_privileges.h"

namespace kelvash::testing {
namespace {

class KelvashCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_.Write("abc.txt", "abc");
        dir_.Write("empty.txt", "");
    }

    // Runs kelvash-cli in the temporary folder, with env added to its
    // environment; a run that has not ended after a while is killed.
    RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const
    {
        return RunCli(scratch_.Path(), dir_.Path().string(), args, {}, env);
    }

    TempDir dir_;
    TempDir scratch_;
};

struct NameCase {
    std::string_view given;     // what follows -a
    std::string_view algorithm; // the algorithm it names
};

// The command-line names in any case, the window's captions, and the tags
// checksum files carry (-a takes every name a tag line may use).
constexpr NameCase kNames[] = {
    {"sha-256", "sha256"}, {"ripemd160", "rmd160"}, {"RIPEMD-128", "rmd128"}, {"SHA2-512", "sha512"},
    {"crc32", "crc32"},   {"CRC-32", "crc32"},  {"md5", "md5"},         {"MD-5", "md5"},
    {"Md5", "md5"},       {"rmd128", "rmd128"}, {"RMD128", "rmd128"},   {"rmd160", "rmd160"},
    {"RmD160", "rmd160"}, {"sha1", "sha1"},     {"SHA-1", "sha1"},      {"sha256", "sha256"},
    {"SHA256", "sha256"}, {"sha384", "sha384"}, {"Sha384", "sha384"},   {"sha512", "sha512"},
    {"SHA512", "sha512"}, {"tiger", "tiger"},   {"TIGER", "tiger"},     {"Tiger", "tiger"},
};

TEST_F(KelvashCli, AlgorithmNamesInAnyCaseTheCaptionsAndTheTags)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE("-a " + std::string(c.given));
        const RunResult r = Run({"-a", std::string(c.given), "abc.txt"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, StoredDigest(c.algorithm, "abc") + "  abc.txt\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(KelvashCli, OneLinePerFileInArgumentOrderWithCrc32ByDefault)
{
    const RunResult r = Run({"abc.txt", "empty.txt", "abc.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "352441C2  abc.txt\n00000000  empty.txt\n352441C2  abc.txt\n");
    EXPECT_EQ(r.err, "");
}

// Several algorithms: each file's lines together, one per algorithm in the
// order given (a name given twice counts once); "all" is the table's order.
TEST_F(KelvashCli, SeveralAlgorithmsGiveEachFileALinePerAlgorithm)
{
    const auto sum = [](std::string_view alg, std::string_view bytes, std::string_view name) {
        return StoredDigest(alg, bytes) + "  " + std::string(name) + "\n";
    };
    RunResult r = Run({"-a", "md5,SHA-256,md5", "abc.txt", "empty.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, sum("md5", "abc", "abc.txt") + sum("sha256", "abc", "abc.txt") + sum("md5", "", "empty.txt") +
                         sum("sha256", "", "empty.txt"));

    r = Run({"-a", "all", "--format=tag", "abc.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::pair<std::string_view, std::string_view> all[] = {
        {"crc32", "CRC32"},   {"md5", "MD5"},       {"rmd128", "RIPEMD128"}, {"rmd160", "RIPEMD160"}, {"sha1", "SHA1"},
        {"sha256", "SHA256"}, {"sha384", "SHA384"}, {"sha512", "SHA512"},    {"tiger", "TIGER"},
        {"blake3", "BLAKE3"}, {"sha3-256", "SHA3-256"}, {"sha3-512", "SHA3-512"}, {"blake2b", "BLAKE2b"},
        {"xxh128", "XXH128"}};
    std::string tags;
    for (const auto& [alg, tag] : all) tags += std::string(tag) + " (abc.txt) = " + StoredDigest(alg, "abc") + "\n";
    EXPECT_EQ(r.out, tags);

    // A file that cannot be read is told once, not once per algorithm.
    r = Run({"-a", "sha1,crc32", "missing.txt", "abc.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, sum("sha1", "abc", "abc.txt") + sum("crc32", "abc", "abc.txt"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-a", "md5,nothing", "abc.txt"}, {"-a", "md5,", "abc.txt"}, {"-c", "-a", "md5,sha1", "abc.txt"},
             {"-a", "md5,sha1", "--format=csv", "abc.txt"}, {"-a", "all", "--compare", "abc.txt", "abc.txt"}}) {
        r = Run(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
    }
}

// Paths are printed as the bytes given, spaces and non-UTF-8 names too.
TEST_F(KelvashCli, PathsArePrintedAsGiven)
{
    const std::string latin1 = "caf\xE9 name.txt";
    dir_.Write(latin1, "abc");
    const std::string absolute = (dir_.Path() / "abc.txt").string();
    const RunResult r = Run({"-a", "sha1", latin1, absolute});
    EXPECT_EQ(r.status, 0);
    const std::string& sha1 = StoredDigest("sha1", "abc");
    EXPECT_EQ(r.out, sha1 + "  " + latin1 + "\n" + sha1 + "  " + absolute + "\n");
}

struct UnreadableCase {
    std::string_view algorithm;
    std::string_view kind;
};

constexpr UnreadableCase kUnreadable[] = {
    {"crc32", "missing"}, {"sha256", "missing"}, {"crc32", "socket"}, {"md5", "socket"},
};

// The bad path is named on standard error, the others are still done, and
// the status is 1.
TEST_F(KelvashCli, UnreadablePathIsReportedAndTheRestDone)
{
    ASSERT_TRUE(MakeSocketFile((dir_.Path() / "socket").string()));
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(std::string(c.algorithm) + " " + std::string(c.kind));
        const std::string alg(c.algorithm);
        const RunResult r = Run({"-a", alg, "abc.txt", std::string(c.kind), "empty.txt"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, StoredDigest(alg, "abc") + "  abc.txt\n" + StoredDigest(alg, "") + "  empty.txt\n");
        EXPECT_NE(r.err.find(std::string(c.kind)), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Usage"), std::string::npos) << r.err;
    }
}

// A folder stands for the files below it: its own files before those of its
// subfolders, hidden entries left out, in the order the names were given.
TEST_F(KelvashCli, FoldersStandForTheFilesBelowThem)
{
    std::filesystem::create_directories(dir_.Path() / "tree" / "sub");
    dir_.Write("tree/sub/b.txt", "abc");
    dir_.Write("tree/a.txt", "");
    dir_.Write("tree/.hidden", "abc");
    const RunResult r = Run({"tree", "abc.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "00000000  tree/a.txt\n352441C2  tree/sub/b.txt\n352441C2  abc.txt\n");
    EXPECT_EQ(r.err, "");
}

// The environment that makes reads of path fail with EIO from offset at on
// (tests/support/failing_read_shim.cpp).
std::vector<std::string> FailingReads(const std::string& path, size_t at)
{
    std::vector<std::string> env = PreloadEnvironment(FAILING_READ_SHIM);
    env.push_back("KELVASH_FAIL_READ_PATH=" + path);
    env.push_back("KELVASH_FAIL_READ_AT=" + std::to_string(at));
    return env;
}

struct PartWayCase {
    size_t size;
    size_t failAt;
    bool crc32Only;
    std::string_view what;
};

const PartWayCase kPartWay[] = {
    {100000, 0, false, "first read"},
    {100000, 65536, false, "after 64 KiB"},
    {6u << 20, 5u << 20, false, "past the helper's size"},
    // A trial of the two ways to read (digest/io/read_way.h) has helper turns
    // from 5 to 9 MiB and from 13 to 17 MiB.
    {48u << 20, 14u << 20, false, "in the trial's second helper turn"},
    {48u << 20, 40u << 20, false, "after the trial"},
    {20u << 20, 3u << 20, true, "in the first half"},
    {20u << 20, 15u << 20, true, "in the second half"},
};

// A read that fails part-way: no digest line for that file, the reason on
// standard error, the other files done, status 1; for every algorithm and
// every way the file is read.
TEST_F(KelvashCli, ReadFailingPartWayIsReportedWithoutADigest)
{
    const std::string eio = SystemErrorText(EIO);
    for (const PartWayCase& c : kPartWay) {
        const std::string path = dir_.Write("bad.bin", AsText(RandomBytes(c.size, 40)));
        for (const std::string& alg : AlgorithmNames()) {
            if (c.crc32Only && alg != "crc32") continue;
            SCOPED_TRACE(alg + ", " + std::to_string(c.size) + " bytes, failing " + std::string(c.what));
            const RunResult r = Run({"-a", alg, "abc.txt", "bad.bin", "empty.txt"}, FailingReads(path, c.failAt));
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, StoredDigest(alg, "abc") + "  abc.txt\n" + StoredDigest(alg, "") + "  empty.txt\n");
            EXPECT_NE(r.err.find("bad.bin"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(eio), std::string::npos) << r.err;
        }
    }
}

// Pseudo-files whose size reads 0 are read to the end of their content.
TEST_F(KelvashCli, PseudoFileOfSizeZeroIsReadWhole)
{
    const std::string path = "/proc/version";
    std::ifstream in(path, std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(content.empty());
    for (const std::string& alg : AlgorithmNames()) {
        SCOPED_TRACE(alg);
        const RunResult r = Run({"-a", alg, path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, DigestByName(alg, Bytes(content)) + "  " + path + "\n");
    }
}

// A folder that cannot be read is named with the reason, the files that
// could be listed are done, and the run fails.
TEST_F(KelvashCli, UnreadableFolderIsNamedAndTheRunFails)
{
    std::filesystem::create_directories(dir_.Path() / "tree" / "locked");
    std::filesystem::create_directories(dir_.Path() / "tree" / "open");
    dir_.Write("tree/a.txt", "abc");
    dir_.Write("tree/locked/x.txt", "abc");
    dir_.Write("tree/open/y.txt", "");
    ASSERT_EQ(::chmod((dir_.Path() / "tree" / "locked").c_str(), 0), 0);
    // The run works here and writes its output to scratch_ as nobody.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(scratch_.Path().c_str(), 0777), 0);
    RunResult r;
    {
        const WithoutPrivileges nobody;
        r = Run({"tree"});
    }
    ::chmod((dir_.Path() / "tree" / "locked").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "352441C2  tree/a.txt\n00000000  tree/open/y.txt\n");
    EXPECT_EQ(r.err, "kelvash-cli: tree/locked: cannot read folder: " + SystemErrorText(EACCES) + "\n");
}

// Files below folders nested past the system's path limit are listed and
// digested like any other.
TEST_F(KelvashCli, PathsLongerThanTheLimitAreDigested)
{
    std::filesystem::create_directory(dir_.Path() / "deep");
    DeepTree deep((dir_.Path() / "deep").string(), 25);
    const std::string full = deep.Write("f.txt", "abc");
    const std::string relative = full.substr(dir_.Path().string().size() + 1);
    ASSERT_GE(relative.size(), size_t{PATH_MAX});
    const RunResult r = Run({"-a", "md5", "deep"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "900150983CD24FB0D6963F7D28E17F72  " + relative + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(KelvashCli, UnknownOptionOrAlgorithmGivesUsageAndStatus2)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-x", "abc.txt"},
        {"--bogus", "abc.txt"},
        {"-a", "md6", "abc.txt"},
        {"abc.txt", "-a"},
        {"--format", "xml", "abc.txt"},
        {"--format"},
        {"--algorithm"},
        {"-o"},
        {"--output="},
        // Options of the check without -c, and options -c has no use for.
        {"--quiet", "abc.txt"},
        {"--status", "abc.txt"},
        {"--strict", "abc.txt"},
        {"-w", "abc.txt"},
        {"--ignore-missing", "abc.txt"},
        {"-c", "--format", "tag"},
        {"-c", "--lower"},
        {"-c", "--compare", "abc.txt"},
        {"--selftest", "abc.txt"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: kelvash-cli"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'kelvash-cli --help'"), std::string::npos) << r.err;
    }
}

TEST_F(KelvashCli, HelpPrintsUsageAndSucceeds)
{
    const RunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: kelvash-cli", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(KelvashCli, VersionComesFirst)
{
    const RunResult r = Run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Kelvash v2 2.0.0");
    EXPECT_EQ(r.err, "");
}

// The manual page and --help tell of the same options.
TEST_F(KelvashCli, ManualPageDescribesEveryOptionOfTheHelp)
{
    const RunResult r = Run({"--help"});
    const std::string page = ReadWhole(std::filesystem::path(KELVASH_SOURCE_DIR) / "cli" / "kelvash-cli.1");
    ASSERT_FALSE(page.empty());
    size_t options = 0;
    for (size_t at = r.out.find("--"); at != std::string::npos; at = r.out.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < r.out.size() && (std::isalnum(static_cast<unsigned char>(r.out[end])) || r.out[end] == '-'))
            ++end;
        std::string roff;
        for (char c : r.out.substr(at, end - at)) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(roff), std::string::npos) << r.out.substr(at, end - at);
        ++options;
        at = end - 2;
    }
    EXPECT_GT(options, 10u);
}

}  // namespace
}  // namespace kelvash::testing
