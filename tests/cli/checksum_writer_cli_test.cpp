// Checksum files written from the list read back by the tools people
// check them with: sha256sum -c and md5sum -c for the sum form, cksum -c
// and rhash -c for a tag file of several algorithms, rhash -c for SFV, and
// our own check for every one; names relative to the saved file's folder,
// "../" for a file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/checksum_writer.h"
#include "digest/file_digest.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

// Names coreutils escapes (backslash, newline) and names of every script;
// rhash writes and reads names without escapes, so it gets the others.
const std::vector<std::string> kEscapedNames = {"back\\slash", "new\nline"};
const std::vector<std::string> kPlainNames = {"sp ace.txt", "日本語.txt", "caf\xE9.bin", "sub/deep.txt"};

class ChecksumWriterCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_.Path() / "sub");
        std::filesystem::create_directories(dir_.Path() / "lists");
        for (const std::string& name : kEscapedNames) dir_.Write(name, "content of " + name);
        for (const std::string& name : kPlainNames) dir_.Write(name, "content of " + name);
        dir_.Write("lists/inside.txt", "beside the list");
    }
    std::string Dir() const { return dir_.Path().string(); }

    // Rows of the files, each with the algorithm at its place in algorithms
    // (in turn), their digests computed here.
    std::vector<ChecksumRow> Rows(const std::vector<std::string>& names, const std::vector<AlgorithmId>& algorithms)
    {
        std::vector<ChecksumRow> rows;
        for (size_t i = 0; i < names.size(); ++i) {
            const AlgorithmId id = algorithms[i % algorithms.size()];
            const std::string path = Dir() + "/" + names[i];
            rows.push_back({path, engines_.FileDigest(path, id).text, id});
        }
        return rows;
    }

    // Saves the rows in lists/NAME and runs program -c on it from there.
    RunResult SaveAndCheck(const std::vector<ChecksumRow>& rows, ChecksumFormat format, const std::string& name,
                           const std::string& tool, std::vector<std::string> options = {"-c"})
    {
        const std::string file = Dir() + "/lists/" + name;
        const ChecksumFileText made = MakeChecksumFile(rows, format, file);
        EXPECT_FALSE(made.Refused()) << made.refusal;
        dir_.Write("lists/" + name, made.text);
        std::vector<std::string> args;
        if (tool == "kelvash-cli") {
            args = options;
            args.push_back(name);
            return RunCli(scratch_.Path(), Dir() + "/lists", args);
        }
        const std::string path = FindProgram(tool);
        if (path.empty()) {
            ADD_FAILURE() << tool << " is not installed";
            return {};
        }
        args.push_back(path);
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(name);
        return RunProgram(scratch_.Path(), Dir() + "/lists", args);
    }

    TempDir dir_;
    TempDir scratch_;
    DigestEngines engines_;
};

TEST_F(ChecksumWriterCli, SavedFilesPassTheirChecks)
{
    std::vector<std::string> all = kEscapedNames;
    all.insert(all.end(), kPlainNames.begin(), kPlainNames.end());
    all.push_back("lists/inside.txt");
    std::vector<std::string> plain = kPlainNames;
    plain.push_back("lists/inside.txt");
    const std::vector<AlgorithmId> mixed = {AlgorithmId::Md5, AlgorithmId::Sha256, AlgorithmId::Sha1,
                                            AlgorithmId::Sha512};
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<AlgorithmId> algorithms;
        ChecksumFormat format;
        const char* file;
        std::string tool;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"sum, sha256sum", all, {AlgorithmId::Sha256}, ChecksumFormat::Sum, "SHA256SUMS", "sha256sum", {"-c"}},
        {"sum, md5sum", all, {AlgorithmId::Md5}, ChecksumFormat::Sum, "MD5SUMS", "md5sum", {"-c"}},
        {"sum, ours", all, {AlgorithmId::Sha1}, ChecksumFormat::Sum, "SHA1SUMS", "kelvash-cli", {"-c"}},
        {"tag of one, sha256sum", all, {AlgorithmId::Sha256}, ChecksumFormat::Tag, "tagged", "sha256sum", {"-c"}},
        {"tag mixed, cksum", all, mixed, ChecksumFormat::Tag, "CHECKSUMS", "cksum", {"-c"}},
        {"tag mixed, ours", all, mixed, ChecksumFormat::Tag, "CHECKSUMS", "kelvash-cli", {"-c"}},
        {"tag mixed, rhash", plain, mixed, ChecksumFormat::Tag, "mixed.txt", "rhash", {"-c"}},
        {"sum, rhash", plain, {AlgorithmId::Sha256}, ChecksumFormat::Sum, "x.sha256", "rhash", {"-c"}},
        {"sfv, rhash", plain, {AlgorithmId::Crc32}, ChecksumFormat::Sfv, "x.sfv", "rhash", {"-c"}},
        {"sfv, ours", plain, {AlgorithmId::Crc32}, ChecksumFormat::Sfv, "named.txt", "kelvash-cli", {"-c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = SaveAndCheck(Rows(c.names, c.algorithms), c.format, c.file, c.tool, c.options);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ((r.out + r.err).find("FAIL"), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find("OK"), std::string::npos) << r.out;
    }
}

// A changed file fails the check of what was saved before it changed: the
// files checked are the ones listed.
TEST_F(ChecksumWriterCli, AChangedFileFailsTheCheck)
{
    const std::vector<ChecksumRow> rows = Rows({"sp ace.txt", "sub/deep.txt"}, {AlgorithmId::Sha256});
    dir_.Write("sub/deep.txt", "changed");
    for (const std::string tool : {"sha256sum", "kelvash-cli"}) {
        SCOPED_TRACE(tool);
        const RunResult r = SaveAndCheck(rows, ChecksumFormat::Sum, "SUMS", tool);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find("../sub/deep.txt: FAILED"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("../sp ace.txt: OK"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace kelvash::testing
