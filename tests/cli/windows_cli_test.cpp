// kelvash-cli.exe as Windows runs it: arguments from the UTF-16 command
// line, output bytes as on Linux (UTF-8, LF line ends), the same digests,
// and checksum files written on one system read on the other.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/core_test_files.h"
#include "digest/digest_test_support.h"
#include "platform/win/wide_text.h"

namespace kelvash {
namespace {

struct CliRun {
    DWORD status = 0xFFFFFFFF;  // exit code; unchanged when it did not end
    std::string out;
    std::string err;
};

// The program as Windows names it: the build's path is a POSIX path when
// the tests run under Wine, whose Z: drive is the root.
std::wstring ProgramPath()
{
    std::string path = KELVASH_CLI_PATH;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return win::Wide(path);
}

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& word)
{
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::string ReadBack(const std::wstring& path)
{
    std::string data;
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) data.append(buffer, got);
    ::CloseHandle(h);
    return data;
}

// Runs kelvash-cli.exe in folder with the arguments (UTF-8), standard
// output and error into files; a run that has not ended in a minute is
// ended.
CliRun RunCli(const testing::TempTree& tree, const std::vector<std::string>& args)
{
    CliRun run;
    std::wstring commandLine = Quoted(ProgramPath());
    for (const std::string& a : args) commandLine += L" " + Quoted(win::Wide(a));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // New files for each run: Wine may not yet have closed the last run's.
    static int runs = 0;
    ++runs;
    const std::wstring outPath = win::Wide(tree.Path("stdout-" + std::to_string(runs)));
    const std::wstring errPath = win::Wide(tree.Path("stderr-" + std::to_string(runs)));
    const HANDLE out = ::CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    const HANDLE err = ::CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    const HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring folder = win::Wide(tree.Root());
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                          nullptr, folder.c_str(), &start, &process);
    ::CloseHandle(out);
    ::CloseHandle(err);
    ::CloseHandle(in);
    if (!started) {
        ADD_FAILURE() << "cannot start kelvash-cli: error " << ::GetLastError();
        return run;
    }
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 0xFFFFFFFF);
    ::GetExitCodeProcess(process.hProcess, &run.status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.out = ReadBack(outPath);
    run.err = ReadBack(errPath);
    return run;
}

// Every algorithm gives the digest the Linux build gives (the stored
// known answers), in the same line, ended by LF alone.
TEST(WindowsCli, DigestsAndLinesAreTheLinuxOnes)
{
    testing::TempTree tree;
    tree.Write("abc.txt", "abc");
    for (const char* algorithm : {"crc32", "md5", "rmd128", "rmd160", "sha1", "sha256", "sha384", "sha512", "tiger"}) {
        SCOPED_TRACE(algorithm);
        const CliRun r = RunCli(tree, {"-a", algorithm, "abc.txt"});
        EXPECT_EQ(r.status, 0u);
        EXPECT_EQ(r.out, testing::StoredDigest(algorithm, "abc") + "  abc.txt\n");
        EXPECT_EQ(r.err, "");
    }
}

// A name outside the ANSI code page reaches the program whole, and comes
// out as UTF-8.
TEST(WindowsCli, ANameThatIsNotAsciiIsDigestedAndShown)
{
    testing::TempTree tree;
    const std::string name = "\xE3\x81\x82\xE3\x81\x84-\xD0\xB6-\xCE\xA9.txt";  // あい-ж-Ω.txt
    tree.Write(name, "abc");
    const CliRun r = RunCli(tree, {"-a", "md5", name, tree.Path(name)});
    EXPECT_EQ(r.status, 0u) << r.err;
    const std::string md5 = testing::StoredDigest("md5", "abc");
    EXPECT_EQ(r.out, md5 + "  " + name + "\n" + md5 + "  " + tree.Path(name) + "\n");
    EXPECT_EQ(r.err, "");
}

// A checksum file as Linux writes it (LF line ends, "/" between folders)
// checks on Windows; one with CR LF too.
TEST(WindowsCli, ChecksumFilesFromLinuxCheck)
{
    testing::TempTree tree;
    tree.MakeFolder("sub");
    tree.Write("sub/abc.txt", "abc");
    tree.Write("\xE3\x81\x82.txt", "");
    const std::string md5 = testing::StoredDigest("md5", "abc");
    tree.Write("MD5SUMS", md5 + "  sub/abc.txt\nd41d8cd98f00b204e9800998ecf8427e  \xE3\x81\x82.txt\n");
    tree.Write("CRLF.md5", md5 + "  sub/abc.txt\r\n");
    CliRun r = RunCli(tree, {"-a", "md5", "-c", "MD5SUMS"});
    EXPECT_EQ(r.status, 0u) << r.err;
    EXPECT_EQ(r.out, "sub/abc.txt: OK\n\xE3\x81\x82.txt: OK\n");
    r = RunCli(tree, {"-a", "md5", "-c", "CRLF.md5"});
    EXPECT_EQ(r.status, 0u) << r.err;
    EXPECT_EQ(r.out, "sub/abc.txt: OK\n");

    // And what the program writes checks again.
    r = RunCli(tree, {"-a", "sha256", "-o", "SHA256SUMS", "sub/abc.txt"});
    EXPECT_EQ(r.status, 0u) << r.err;
    r = RunCli(tree, {"-a", "sha256", "-c", "SHA256SUMS"});
    EXPECT_EQ(r.status, 0u) << r.err;
    EXPECT_EQ(r.out, "sub/abc.txt: OK\n");
}

}  // namespace
}  // namespace kelvash

#endif
