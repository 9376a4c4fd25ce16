// kelvash-cli beside coreutils and rhash: our lines pass their checks,
// theirs pass ours, names of every kind included; bad lines, missing
// files, the check options, standard input, full disks, -o, --selftest and
// the progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <poll.h>

#include "../digest/digest_test_support.h"
#include "cli_runner.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

// Names that trip up checksum tools: blanks, a backslash, a newline,
// Japanese, bytes that are not UTF-8, a leading blank.
const std::vector<std::string> kHardNames = {
    "sp ace.txt", "back\\slash", "new\nline", "日本語.txt", "caf\xE9.bin", " lead",
};
// rhash turns a backslash into a slash and writes newlines raw.
const std::vector<std::string> kRhashNames = {"sp ace.txt", "日本語.txt", "caf\xE9.bin", "plain"};

std::string LowerHexOf(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

size_t Count(const std::string& text, std::string_view piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// Writes text into the FIFO at path once a reader has opened it (waiting
// a while at most), then closes it.
std::thread FifoWriter(const std::string& path, std::string text)
{
    return std::thread([path, text = std::move(text)] {
        int fd = -1;
        for (int i = 0; i < 2000 && fd < 0; ++i) {
            fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fd < 0) return;
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    });
}

class ChecksumCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string& name : kHardNames) dir_.Write(name, "content of " + name);
        for (const std::string& name : kRhashNames) dir_.Write(name, "content of " + name);
        dir_.Write("plain", "abc");  // its digests are stored
    }

    std::string Dir() const { return dir_.Path().string(); }

    RunResult Ours(const std::vector<std::string>& args, const std::string& input = {}) const
    {
        return In(Dir(), args, input);
    }
    RunResult In(const std::string& cwd, const std::vector<std::string>& args, const std::string& input = {}) const
    {
        return RunCli(scratch_.Path(), cwd, args, input);
    }
    // A program on PATH; the test is skipped when it is not installed.
    RunResult Tool(const std::string& name, std::vector<std::string> args) const
    {
        const std::string path = FindProgram(name);
        if (path.empty()) ADD_FAILURE() << name << " is not installed";
        args.insert(args.begin(), path);
        return RunProgram(scratch_.Path(), Dir(), args);
    }

    TempDir dir_;
    TempDir scratch_;
};

struct ToolCase {
    std::string_view algorithm;  // ours
    std::string_view tool;       // coreutils
};
constexpr ToolCase kCoreutils[] = {
    {"sha256", "sha256sum"}, {"md5", "md5sum"}, {"sha1", "sha1sum"}, {"sha512", "sha512sum"}};

TEST_F(ChecksumCli, OurLinesPassTheCheckOfCoreutils)
{
    for (const ToolCase& c : kCoreutils) {
        for (const char* format : {"sum", "tag"}) {
            for (bool lower : {false, true}) {
                SCOPED_TRACE(std::string(c.algorithm) + " " + format + (lower ? " lower" : ""));
                std::vector<std::string> args{"-a", std::string(c.algorithm), "--format", format, "-o", "SUMS"};
                if (lower) args.push_back("--lower");
                args.insert(args.end(), kHardNames.begin(), kHardNames.end());
                const RunResult ours = Ours(args);
                ASSERT_EQ(ours.status, 0) << ours.err;
                EXPECT_EQ(ours.out, "");
                const RunResult theirs = Tool(std::string(c.tool), {"-c", "SUMS"});
                EXPECT_EQ(theirs.status, 0) << theirs.out << theirs.err;
                EXPECT_EQ(Count(theirs.out, ": OK\n"), kHardNames.size()) << theirs.out;
            }
        }
    }
}

TEST_F(ChecksumCli, CoreutilsLinesPassOurCheck)
{
    for (const ToolCase& c : kCoreutils) {
        for (const char* form : {"--text", "--binary", "--tag"}) {
            SCOPED_TRACE(std::string(c.tool) + " " + form);
            std::vector<std::string> args{form};
            args.insert(args.end(), kHardNames.begin(), kHardNames.end());
            const RunResult theirs = Tool(std::string(c.tool), args);
            ASSERT_EQ(theirs.status, 0) << theirs.err;
            dir_.Write("SUMS", theirs.out);
            // As written, with CR LF line ends and a byte-order mark, and with
            // the algorithm named.
            std::string crlf = "\xEF\xBB\xBF";
            for (char ch : theirs.out) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            dir_.Write("SUMS.crlf", crlf);
            for (const auto& extra : std::vector<std::vector<std::string>>{
                     {"SUMS"}, {"SUMS.crlf"}, {"-a", std::string(c.algorithm), "SUMS"}}) {
                std::vector<std::string> ours{"-c"};
                ours.insert(ours.end(), extra.begin(), extra.end());
                const RunResult r = Ours(ours);
                EXPECT_EQ(r.status, 0) << r.out << r.err;
                EXPECT_EQ(r.err, "");
                for (const std::string& name : kHardNames) {
                    const std::string shown = name.find('\n') != std::string::npos ? "\\new\\nline" : name;
                    EXPECT_EQ(Count(r.out, shown + ": OK\n"), 1u) << shown << "\n" << r.out;
                }
            }
        }
    }
}

// Names are taken from the checksum file's folder, wherever kelvash-cli
// runs, and printed as the path it read.
TEST_F(ChecksumCli, NamesAreTakenFromTheChecksumFilesFolder)
{
    const RunResult theirs = Tool("md5sum", {"sp ace.txt", "plain"});
    dir_.Write("MD5SUMS", theirs.out);
    const RunResult r = In(scratch_.Path().string(), {"-c", Dir() + "/MD5SUMS"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Dir() + "/sp ace.txt: OK\n" + Dir() + "/plain: OK\n");
}

TEST_F(ChecksumCli, RhashSfvAndBsdPassOurCheck)
{
    if (FindProgram("rhash").empty()) GTEST_SKIP() << "rhash is not installed (scripts/setup.sh installs it)";
    struct RhashCase {
        std::vector<std::string> args;
        std::string file;
        size_t linesPerName;
    };
    const std::vector<RhashCase> cases = {
        {{"--sfv"}, "check.sfv", 1},
        {{"--sfv"}, "SFVSUMS", 1},  // no .sfv name: still read as SFV CRC-32
        {{"--sfv", "--sha256"}, "sha.sfv", 1},
        {{"--bsd", "--crc32", "--md5", "--sha1", "--sha256", "--sha512", "--tiger", "--ripemd160"}, "BSD", 7},
        {{"--bsd", "--crc32", "--md5", "--sha1", "--sha256", "--sha512", "--tiger", "--ripemd160"}, "bsd.sfv", 7},
    };
    for (const RhashCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + c.file);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), kRhashNames.begin(), kRhashNames.end());
        const RunResult theirs = Tool("rhash", args);
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        dir_.Write(c.file, theirs.out);
        const RunResult r = Ours({"-c", c.file});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        for (const std::string& name : kRhashNames)
            EXPECT_EQ(Count(r.out, name + ": OK\n"), c.linesPerName) << name << "\n" << r.out;
    }
    // The same SFV with one file changed afterwards.
    dir_.Write("plain", "changed");
    const RunResult r = Ours({"-c", "check.sfv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Count(r.out, "plain: FAILED\n"), 1u) << r.out;
    EXPECT_EQ(r.err, "kelvash-cli: WARNING: 1 computed checksum did NOT match\n");
}

// A checksum file with a good line, a changed file, a missing file and a
// line that is no checksum line, under each option of the check.
TEST_F(ChecksumCli, MismatchesMissingFilesAndBadLines)
{
    const std::string abc = StoredDigest("md5", "abc");
    dir_.Write("good.txt", "abc");
    dir_.Write("changed.txt", "abd");
    dir_.Write("SUMS", abc + "  good.txt\n" + abc + "  changed.txt\n" + abc + "  missing.txt\nnot a checksum line\n");
    const std::string missingText = "kelvash-cli: missing.txt: File not found\n";
    struct Case {
        std::vector<std::string> options;
        std::string out;
        std::string err;
    };
    const std::string warnings = "kelvash-cli: WARNING: 1 line is improperly formatted\n"
                                 "kelvash-cli: WARNING: 1 listed file could not be read\n"
                                 "kelvash-cli: WARNING: 1 computed checksum did NOT match\n";
    const Case cases[] = {
        {{}, "good.txt: OK\nchanged.txt: FAILED\nmissing.txt: FAILED open or read\n", missingText + warnings},
        {{"--quiet"}, "changed.txt: FAILED\nmissing.txt: FAILED open or read\n", missingText + warnings},
        {{"--status"}, "", missingText},
        {{"--ignore-missing"}, "good.txt: OK\nchanged.txt: FAILED\n",
         "kelvash-cli: WARNING: 1 line is improperly formatted\n"
         "kelvash-cli: WARNING: 1 computed checksum did NOT match\n"},
        // The warning of line 4 comes after what line 3 brought.
        {{"-w"}, "good.txt: OK\nchanged.txt: FAILED\nmissing.txt: FAILED open or read\n",
         missingText + "kelvash-cli: SUMS: 4: improperly formatted checksum line\n" + warnings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> args{"-c"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("SUMS");
        const RunResult r = Ours(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

struct StatusCase {
    std::string_view what;
    std::string sums;
    std::vector<std::string> options;
    int status;
    std::string err;
};

TEST_F(ChecksumCli, ExitStatusOfTheCheck)
{
    dir_.Write("good.txt", "abc");
    const std::string good = StoredDigest("sha1", "abc") + "  good.txt\n";
    const StatusCase cases[] = {
        {"all good", good, {}, 0, ""},
        {"a bad line passes", good + "junk\n", {}, 0, "kelvash-cli: WARNING: 1 line is improperly formatted\n"},
        {"a bad line fails with --strict", good + "junk\n", {"--strict"}, 1,
         "kelvash-cli: WARNING: 1 line is improperly formatted\n"},
        {"an unknown algorithm", good + "WHIRLPOOL (good.txt) = 00ff\n", {}, 0,
         "kelvash-cli: WARNING: 1 line names an unsupported algorithm\n"},
        {"nothing but junk", "junk\n\x01\x02\n", {}, 1,
         "kelvash-cli: SUMS: no properly formatted checksum lines found\n"},
        {"an empty file", "", {}, 1, "kelvash-cli: SUMS: no properly formatted checksum lines found\n"},
        {"only missing files, ignored", StoredDigest("sha1", "abc") + "  gone\n", {"--ignore-missing"}, 1,
         "kelvash-cli: SUMS: no file was verified\n"},
        {"RIPEMD-160 needs -a", StoredDigest("rmd160", "abc") + "  good.txt\n", {"-a", "rmd160"}, 0, ""},
        {"the length alone says SHA-1, and the other algorithm is named", StoredDigest("rmd160", "abc") + "  good.txt\n", {}, 1,
         "kelvash-cli: WARNING: 1 computed checksum did NOT match\n"
         "kelvash-cli: SUMS: no computed checksum matched; 40-digit checksums may also be RIPEMD160: -a rmd160 "
         "checks them as RIPEMD160\n"},
        {"32 digits: MD5 or RIPEMD-128", StoredDigest("rmd128", "abc") + "  good.txt\n", {"--quiet"}, 1,
         "kelvash-cli: WARNING: 1 computed checksum did NOT match\n"
         "kelvash-cli: SUMS: no computed checksum matched; 32-digit checksums may also be RIPEMD128: -a rmd128 "
         "checks them as RIPEMD128\n"
         "kelvash-cli: SUMS: no computed checksum matched; 32-digit checksums may also be XXH128: -a xxh128 "
         "checks them as XXH128\n"
        },
        {"128 digits: SHA-512 unless -a says otherwise", StoredDigest("blake2b", "abc") + "  good.txt\n", {}, 1,
         "kelvash-cli: WARNING: 1 computed checksum did NOT match\n"
         "kelvash-cli: SUMS: no computed checksum matched; 128-digit checksums may also be SHA3-512: -a sha3-512 "
         "checks them as SHA3-512\n"
         "kelvash-cli: SUMS: no computed checksum matched; 128-digit checksums may also be BLAKE2b: -a blake2b "
         "checks them as BLAKE2b\n"},
        {"BLAKE2b by -a", StoredDigest("blake2b", "abc") + "  good.txt\n", {"-a", "blake2b"}, 0, ""},
        {"no hint when one matched", good + StoredDigest("rmd160", "abc") + "  good.txt\n", {}, 1,
         "kelvash-cli: WARNING: 1 computed checksum did NOT match\n"},
        {"no hint for a tagged line", "SHA1 (good.txt) = " + StoredDigest("rmd160", "abc") + "\n", {}, 1,
         "kelvash-cli: WARNING: 1 computed checksum did NOT match\n"},
        {"no hint with --status", StoredDigest("rmd160", "abc") + "  good.txt\n", {"--status"}, 1, ""},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.Write("SUMS", c.sums);
        std::vector<std::string> args{"-c"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("SUMS");
        const RunResult r = Ours(args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_EQ(r.err, c.err);
    }
    const RunResult noFile = Ours({"-c", "NOSUCH"});
    EXPECT_EQ(noFile.status, 1);
    EXPECT_EQ(noFile.err, "kelvash-cli: NOSUCH: File not found\n");
}

TEST_F(ChecksumCli, StandardInputForDigestsAndForTheCheck)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{}, "352441C2  -\n"},
        {{"-"}, "352441C2  -\n"},
        {{"-a", "md5", "--lower", "--", "-"}, "900150983cd24fb0d6963f7d28e17f72  -\n"},
        {{"-a", "md5,sha1", "-"}, StoredDigest("md5", "abc") + "  -\n" + StoredDigest("sha1", "abc") + "  -\n"},
        {{"--format", "tag", "-a", "sha256", "plain", "-"},
         "SHA256 (plain) = " + StoredDigest("sha256", "abc") + "\nSHA256 (-) = " +
             StoredDigest("sha256", "abc") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult r = Ours(c.args, "abc");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    const std::string sums = StoredDigest("sha1", "abc") + "  plain\n";
    for (const auto& args : std::vector<std::vector<std::string>>{{"-c"}, {"-c", "-"}}) {
        const RunResult r = Ours(args, sums);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "plain: OK\n");
    }
}

// Of --quiet, --status and --warn the last one given counts, as in
// coreutils: what each order prints is what sha256sum prints.
TEST_F(ChecksumCli, QuietStatusAndWarnTheLastOneCounts)
{
    dir_.Write("SUMS", StoredDigest("sha256", "abc") + "  plain\njunk\n");
    const std::vector<std::vector<std::string>> orders = {
        {"--status", "--warn"}, {"--warn", "--status"}, {"--warn", "--quiet"}, {"--quiet", "--warn"},
        {"--status", "--quiet"}, {"--quiet", "--status"}, {"-w", "--quiet", "--status", "-w"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<std::string> args{"-c"};
        args.insert(args.end(), order.begin(), order.end());
        args.push_back("SUMS");
        const RunResult theirs = Tool("sha256sum", args);
        const RunResult ours = Ours(args);
        EXPECT_EQ(ours.status, theirs.status);
        EXPECT_EQ(ours.out, theirs.out);
        // Their texts differ from ours; which ones come does not.
        EXPECT_EQ(Count(ours.err, ": 2: improperly formatted"), Count(theirs.err, ": 2: improperly formatted"))
            << ours.err << theirs.err;
        EXPECT_EQ(Count(ours.err, "WARNING: 1 line is improperly formatted"),
                  Count(theirs.err, "WARNING: 1 line is improperly formatted"))
            << ours.err << theirs.err;
    }
}

// Blanks or tabs before the digest, the tag or the backslash of an escaped
// line are passed over, as sha256sum passes them over.
TEST_F(ChecksumCli, BlanksBeforeTheDigestOrTheTag)
{
    const std::string d = StoredDigest("sha256", "abc");
    const std::string lower = LowerHexOf(d);
    const std::vector<std::string> lines = {
        " " + lower + "  plain",      "\t" + lower + "  plain",       "  \t" + lower + " *plain",
        " SHA256 (plain) = " + lower, "\tSHA256 (plain) = " + lower, " \\" + lower + "  plain",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        dir_.Write("SUMS", line + "\n");
        const RunResult theirs = Tool("sha256sum", {"-c", "SUMS"});
        const RunResult ours = Ours({"-c", "SUMS"});
        EXPECT_EQ(theirs.out, "plain: OK\n") << theirs.err;
        EXPECT_EQ(ours.out, theirs.out) << ours.err;
        EXPECT_EQ(ours.status, 0);
    }
}

// A relative name is looked up from the current folder first, as sha256sum
// looks it up, so our own lines for a subfolder check from where they were
// made; "-" in a checksum file is standard input.
TEST_F(ChecksumCli, NamesFromTheCurrentFolderFirstAndDashIsStandardInput)
{
    std::filesystem::create_directory(dir_.Path() / "sub");
    dir_.Write("sub/a", "abc");
    ASSERT_EQ(Ours({"-a", "sha256", "-o", "sub/SUMS", "sub"}).status, 0);
    const RunResult theirs = Tool("sha256sum", {"-c", "sub/SUMS"});
    const RunResult ours = Ours({"-c", "sub/SUMS"});
    EXPECT_EQ(theirs.out, "sub/a: OK\n");
    EXPECT_EQ(ours.out, theirs.out) << ours.err;
    EXPECT_EQ(ours.status, 0);

    const RunResult made = Ours({"-a", "sha256", "-"}, "hi\n");
    ASSERT_EQ(made.status, 0);
    dir_.Write("S", made.out);
    for (const std::string& input : {std::string("hi\n"), std::string("changed\n")}) {
        SCOPED_TRACE(input);
        const RunResult r = Ours({"-c", "S"}, input);
        const RunResult sha = RunProgram(scratch_.Path(), Dir(), {FindProgram("sha256sum"), "-c", "S"}, input);
        EXPECT_EQ(r.out, sha.out);
        EXPECT_EQ(r.status, sha.status);
    }
}

// rhash's SFV, read from standard input or from a file not named .sfv,
// with a name that starts like a CRC-32: the file's own lines tell it is
// SFV, with the comment header or without.
TEST_F(ChecksumCli, SfvIsToldByItsLinesWhereverItComesFrom)
{
    if (FindProgram("rhash").empty()) GTEST_SKIP() << "rhash is not installed (scripts/setup.sh installs it)";
    dir_.Write("20231231 backup.tar", "backup");
    dir_.Write("deadbeef", "x");
    const RunResult theirs = Tool("rhash", {"--sfv", "20231231 backup.tar", "deadbeef", "plain"});
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    std::string headless;
    for (size_t at = 0; at < theirs.out.size();) {
        const size_t end = theirs.out.find('\n', at);
        const std::string line = theirs.out.substr(at, end - at + 1);
        if (line[0] != ';') headless += line;
        at = end + 1;
    }
    const std::string expected = "20231231 backup.tar: OK\ndeadbeef: OK\nplain: OK\n";
    for (const std::string& text : {theirs.out, headless}) {
        SCOPED_TRACE(text);
        const RunResult piped = Ours({"-c"}, text);
        EXPECT_EQ(piped.out, expected) << piped.err;
        EXPECT_EQ(piped.status, 0);
        dir_.Write("list.txt", text);
        const RunResult named = Ours({"-c", "list.txt"});
        EXPECT_EQ(named.out, expected) << named.err;
    }
}

// rhash's default output saved as a text file, one line and no header:
// nothing in it tells SFV from a sum line, the file it names does.
TEST_F(ChecksumCli, AnUndecidedLineReadsAsTheFileItNames)
{
    const std::string crc = StoredDigest("crc32", "abc");
    dir_.Write("20231231 backup.tar", "abc");
    dir_.Write("list.txt", "20231231 backup.tar " + crc + "\n");
    const RunResult named = Ours({"-c", "list.txt"});
    EXPECT_EQ(named.out, "20231231 backup.tar: OK\n") << named.err;
    EXPECT_EQ(named.status, 0);
    // Looked up beside the list, as its names are.
    const RunResult elsewhere = In(scratch_.Path().string(), {"-c", Dir() + "/list.txt"});
    EXPECT_EQ(elsewhere.out, Dir() + "/20231231 backup.tar: OK\n") << elsewhere.err;
}

// The first verdict is out while the list is still coming: the writer
// holds the pipe open until it has seen it (or gives up).
TEST_F(ChecksumCli, VerdictsComeBeforeTheListEnds)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    ChildStreams s;
    s.inFd = pipeFds[0];
    s.out = (scratch_.Path() / "stdout").string();
    s.err = (scratch_.Path() / "stderr").string();
    const pid_t pid = StartChild(Dir(), {KELVASH_CLI_PATH, "-c", "-"}, s);
    ::close(pipeFds[0]);
    ASSERT_GT(pid, 0);
    const std::string line = StoredDigest("sha1", "abc") + "  plain\n";
    ASSERT_EQ(::write(pipeFds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; ++i) {
        seen = ReadWhole(s.out) == "plain: OK\n";
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(pipeFds[1]);
    EXPECT_EQ(WaitChild(pid), 0);
    EXPECT_TRUE(seen) << "no verdict while the list was open";
}

// Memory does not grow with the list: a list of 512 MiB (a sparse file of
// NUL bytes, one over-long line) is read under an address-space limit
// far below its size, and gets its message instead of an abort.
TEST_F(ChecksumCli, ALongListIsReadInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizers need more address space than the limit";
#endif
#endif
    const std::filesystem::path zeros = dir_.Path() / "zeros";
    std::ofstream(zeros).close();
    std::filesystem::resize_file(zeros, uint64_t{512} << 20);
    dir_.Write("SUMS", std::string(300000, 'x') + "\n" + StoredDigest("md5", "abc") + "  plain\n");
    struct Case {
        std::string list;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"zeros", 1, "", "kelvash-cli: zeros: 1: improperly formatted checksum line\n"
                         "kelvash-cli: zeros: no properly formatted checksum lines found\n"},
        {"SUMS", 0, "plain: OK\n", "kelvash-cli: SUMS: 1: improperly formatted checksum line\n"
                                   "kelvash-cli: WARNING: 1 line is improperly formatted\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const RunResult r = RunProgram(scratch_.Path(), Dir(),
                                       {"/bin/sh", "-c", "ulimit -v 200000 && exec \"$0\" -c -w \"$1\"", KELVASH_CLI_PATH, c.list},
                                       {}, {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=C.UTF-8"});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// A pipe or device named in digest mode (<(...), /dev/stdin, a FIFO) is
// read to its end, as sha256sum reads it.
TEST_F(ChecksumCli, PipesNamedInDigestModeAreRead)
{
    const std::string fifo = (dir_.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer = FifoWriter(fifo, "abc");
    const RunResult r = Ours({"-a", "sha256", "/dev/stdin", "fifo", "plain"}, "abc");
    writer.join();
    const std::string d = StoredDigest("sha256", "abc");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, d + "  /dev/stdin\n" + d + "  fifo\n" + d + "  plain\n");
}

// A checksum file that is a pipe (kelvash-cli -c <(sha1sum ...)) is read,
// and its names are taken from the current folder, as from standard input.
TEST_F(ChecksumCli, ChecksumFileOnAPipe)
{
    std::filesystem::create_directory(dir_.Path() / "sub");
    const std::string fifo = (dir_.Path() / "sub" / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer = FifoWriter(fifo, StoredDigest("sha1", "abc") + "  plain\n");
    const RunResult r = Ours({"-c", "sub/pipe"});
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "plain: OK\n");
}

// A file that cannot be read reads the same whichever algorithm ran.
TEST_F(ChecksumCli, FailuresReadTheSameWhicheverAlgorithm)
{
    ASSERT_TRUE(MakeSocketFile((dir_.Path() / "socket").string()));
    for (const char* name : {"missing", "socket"}) {
        std::string first;
        for (const std::string& algorithm : AlgorithmNames()) {
            SCOPED_TRACE(std::string(name) + " " + algorithm);
            const RunResult r = Ours({"-a", algorithm, name});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            if (first.empty()) first = r.err;
            EXPECT_EQ(r.err, first);
        }
        EXPECT_EQ(first.rfind(std::string("kelvash-cli: ") + name + ": ", 0), 0u) << first;
    }
}

// A full disk on standard output: one message, status 1, and the work
// stops instead of going through every file.
TEST_F(ChecksumCli, FullStandardOutputIsReportedOnce)
{
    std::vector<std::string> many;
    for (int i = 0; i < 400; ++i) many.push_back("plain");
    for (const auto& args : std::vector<std::vector<std::string>>{many, {"--help"}, {"--selftest"}, {"-c", "SUMS"}}) {
        SCOPED_TRACE(args.front());
        std::string sums;
        for (int i = 0; i < 200; ++i) sums += StoredDigest("md5", "abc") + "  plain\n";
        dir_.Write("SUMS", sums);
        std::vector<std::string> argv{KELVASH_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildStreams s;
        s.out = "/dev/full";
        s.err = (scratch_.Path() / "stderr").string();
        const pid_t pid = StartChild(Dir(), argv, s);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitChild(pid), 1);
        EXPECT_EQ(ReadWhole(s.err), "kelvash-cli: standard output: Disk full\n");
    }
}

TEST_F(ChecksumCli, OutputFileIsWrittenWholeOrNotAtAll)
{
    dir_.Write("OUT", "old content\n");
    const RunResult r = Ours({"-o", "OUT", "plain", "missing"});
    EXPECT_EQ(r.status, 1);  // missing is reported; the rest is written
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadWhole(dir_.Path() / "OUT"), StoredDigest("crc32", "abc") + "  plain\n");

    const RunResult noFolder = Ours({"-o", "nofolder/OUT", "plain"});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_EQ(noFolder.err, "kelvash-cli: nofolder/OUT: File not found\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "nofolder"));

    std::filesystem::create_directory(dir_.Path() / "folder");
    const RunResult onFolder = Ours({"-o", "folder", "plain"});
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() / "folder"));
    // Nothing is left behind beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// -o onto a device or a FIFO (-o /dev/null) writes into it instead of
// putting a file in its place. A FIFO of the test's own stands for both:
// a failing run on /dev/null would replace the machine's.
TEST_F(ChecksumCli, OutputOntoADeviceOrAFifoWritesIntoIt)
{
    struct stat st {};
    const std::string fifo = (dir_.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        // Waits for kelvash-cli to open its end (a blocking open would wait
        // for ever if it never came).
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        for (int idle = 0; idle < 2000;) {
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                received.append(buf, static_cast<size_t>(n));
                if (received.back() == '\n') break;
            } else {
                ++idle;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        ::close(fd);
    });
    const RunResult toFifo = Ours({"-o", "fifo", "plain"});
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_EQ(received, StoredDigest("crc32", "abc") + "  plain\n");
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ChecksumCli, SelfTestPassesAndNamesEveryImplementation)
{
    const RunResult r = Ours({"--selftest"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
    for (const std::string algorithm : {"CRC-32", "MD5", "RipeMD-128", "RipeMD-160", "SHA1", "SHA256", "SHA384",
                                        "SHA512", "Tiger",
                                        "BLAKE3", "XXH3-128",
                                        "SHA3-256", "SHA3-512", "BLAKE2b-512"}) {
        EXPECT_NE(r.out.find(algorithm + ": portable OK"), std::string::npos) << algorithm;
    }
    EXPECT_EQ(Count(r.out, "FAILED"), 0u);
    EXPECT_NE(r.out.find("All self tests passed.\n"), std::string::npos);
}

// Runs kelvash-cli with standard error on a terminal and standard input
// on a pipe held open for holdFor; returns what the terminal showed.
std::string TerminalErrorOf(const std::string& cwd, const std::vector<std::string>& args,
                            std::chrono::milliseconds holdFor, const std::filesystem::path& scratch, int& status)
{
    // Every descriptor is close-on-exec, so the child holds only its own
    // ends (a write end it kept would keep its input from ending).
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    int pipeFds[2];
    if (slave < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0) return "no terminal";
    std::vector<std::string> argv{KELVASH_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildStreams s;
    s.inFd = pipeFds[0];
    s.out = (scratch / "stdout").string();
    s.errFd = slave;
    const pid_t pid = StartChild(cwd, argv, s);
    ::close(slave);
    ::close(pipeFds[0]);
    // The child may have ended without reading: no SIGPIPE for that.
    const auto oldPipeAction = std::signal(SIGPIPE, SIG_IGN);
    (void)!::write(pipeFds[1], "abc", 3);
    std::signal(SIGPIPE, oldPipeAction);
    std::string shown;
    std::thread reader([&] {
        char buf[4096];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            shown.append(buf, static_cast<size_t>(n));
        }
    });
    std::this_thread::sleep_for(holdFor);
    ::close(pipeFds[1]);
    status = pid > 0 ? WaitChild(pid) : -1;
    reader.join();
    ::close(master);
    return shown;
}

TEST_F(ChecksumCli, ProgressOnlyOnATerminalAndOnlyForLongerWork)
{
    int status = -1;
    const std::string slow = TerminalErrorOf(Dir(), {"-"}, std::chrono::milliseconds(2000), scratch_.Path(), status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(slow.find("0/1 files, 3 B"), std::string::npos) << slow;
    EXPECT_NE(slow.find("MB/s"), std::string::npos) << slow;
    // The line is taken away at the end.
    EXPECT_NE(slow.rfind("\r\033[K"), std::string::npos);
    EXPECT_EQ(ReadWhole(scratch_.Path() / "stdout"), "352441C2  -\n");

    const std::string quick = TerminalErrorOf(Dir(), {"plain"}, std::chrono::milliseconds(0), scratch_.Path(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(quick, "");
}

}  // namespace
}  // namespace kelvash::testing
