// kelvash-cli: digests of files on standard output, one line per file in
// the form sha256sum uses: the digest text, two blanks, the path.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_list.h"
#include "digest/cpu_features.h"
#include "digest/crc32.h"
#include "digest/file_digest.h"
#include "digest/io/io_error.h"
#include "platform/posix/file_system.h"

namespace {

constexpr const char* kUsage =
    "Usage: kelvash-cli [-a ALGORITHM] PATH...\n"
    "Prints the digest of every file named, two blanks, and its path. A folder\n"
    "stands for every file below it (hidden ones left out).\n"
    "\n"
    "  -a, --algorithm NAME  crc32 (default), md5, rmd128, rmd160, sha1, sha256,\n"
    "                        sha384, sha512 or tiger (any case; the window's\n"
    "                        captions such as SHA256 or MD-5 work too)\n"
    "  -h, --help            show this help\n"
    "      --version         show the version and the engines in use\n"
    "\n"
    "Exit status: 0 when every file was digested, 1 when a file or a folder\n"
    "could not be read (each is named on standard error; the others are still\n"
    "done), 2 for a usage error.\n";

// Why a file or folder failed, in the system's words; ENXIO is how the
// readers refuse a FIFO, socket or device.
std::string Reason(int err)
{
    return err == ENXIO ? "not a regular file" : kelvash::SystemErrorText(err);
}

void Report(const std::string& path, const std::string& what)
{
    std::fprintf(stderr, "kelvash-cli: %s: %s\n", path.c_str(), what.c_str());
}

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "kelvash-cli: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// The version, then the implementation each engine runs on this processor.
void PrintVersion()
{
    using namespace kelvash;
    std::puts("Kelvash v2 2.0.0");
    auto line = [](const std::string& algorithm, std::string_view implementation) {
        std::printf("%s: %.*s\n", algorithm.c_str(), static_cast<int>(implementation.size()),
                    implementation.data());
    };
    line("CRC-32", Crc32ImplementationName());
    line(THC_md5::GetAlgorithm(), THC_md5::ImplementationName());
    line(THC_ripemd128::GetAlgorithm(), THC_ripemd128::ImplementationName());
    line(THC_ripemd160::GetAlgorithm(), THC_ripemd160::ImplementationName());
    line(THC_sha1::GetAlgorithm(), THC_sha1::ImplementationName());
    line(THC_sha256::GetAlgorithm(), THC_sha256::ImplementationName());
    line(THC_sha384::GetAlgorithm(), THC_sha384::ImplementationName());
    line(THC_sha512::GetAlgorithm(), THC_sha512::ImplementationName());
    line(THC_tiger::GetAlgorithm(), THC_tiger::ImplementationName());
    std::printf("CPU: %s\n", cpu::FlagsText().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    int algorithm = 0;
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            PrintVersion();
            return 0;
        } else if (arg == "-a" || arg == "--algorithm" || arg.rfind("--algorithm=", 0) == 0) {
            std::string name;
            if (arg.rfind("--algorithm=", 0) == 0) {
                name = arg.substr(std::strlen("--algorithm="));
            } else if (i + 1 < argc) {
                name = argv[++i];
            } else {
                return UsageError("option " + arg + " needs an algorithm name");
            }
            algorithm = kelvash::AlgorithmFromName(name);
            if (algorithm < 0) return UsageError("unknown algorithm '" + name + "'");
        } else {
            return UsageError("unknown option '" + arg + "'");
        }
    }
    if (paths.empty()) return UsageError("no file named");

    kelvash::DigestEngines engines;
    int status = 0;
    const auto digestOne = [&](const std::string& path) {
        try {
            const kelvash::DigestResult r = engines.FileDigest(path, algorithm);
            if (r.openFailed || r.readFailed) {
                Report(path, r.openFailed ? Reason(r.openError) : "read failed: " + Reason(r.readError));
                status = 1;
                return;
            }
            std::printf("%s  %s\n", r.text.c_str(), path.c_str());
        } catch (const kelvash::EInOutError& e) {
            Report(path, e.SystemError() ? Reason(e.SystemError()) : e.what());
            status = 1;
        } catch (const std::exception& e) {
            Report(path, e.what());
            status = 1;
        }
    };
    for (const std::string& name : paths) {
        // A name the window would skip silently is still an error here: the
        // digest attempt reports why it cannot be read.
        if (!kelvash::QueryFileInfo(name).exists) {
            if (kelvash::posix::StatPath(name).kind == kelvash::posix::EntryKind::Folder) {
                Report(name, "the root folder is not searched");
                status = 1;
            } else {
                digestOne(name);
            }
            continue;
        }
        // Folders give every file below them, in the window's order. A
        // folder that cannot be read leaves files out: it is named and the
        // run fails, and the files that could be listed are still done.
        kelvash::FileTable table;
        const std::vector<kelvash::UnreadableFolder> unreadable = kelvash::ExpandNames(table, {name}, false);
        for (const kelvash::UnreadableFolder& u : unreadable) {
            Report(u.path, "cannot read folder: " + Reason(u.error));
            status = 1;
        }
        for (const std::string& path : table.StorList) digestOne(path);
    }
    if (std::fflush(stdout) != 0) status = 1;
    return status;
}
