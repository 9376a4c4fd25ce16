// Running kelvash-cli, and the coreutils and rhash programs it must agree
// with, as child processes in a folder with their output in files.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kelvash::testing {

struct RunResult {
    int status = -1;  // exit status; -1 when it did not end by itself
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The standard streams of a child: a path to open or a descriptor to hand
// over (-1 for the path).
struct ChildStreams {
    std::string in = "/dev/null";
    int inFd = -1;
    std::string out;
    std::string err;
    int errFd = -1;
    // Added to the environment, ahead of the inherited variables (where
    // getenv finds them first).
    std::vector<std::string> env;
};

// Starts argv[0] (a full path) in cwd; the pid, or -1.
inline pid_t StartChild(const std::string& cwd, const std::vector<std::string>& args, const ChildStreams& s)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (s.inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.inFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, s.in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (s.errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.errFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText(s.env);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits for the child; one that has not ended after the timeout is killed.
// *signal gets the signal that ended it (0 when it exited).
inline int WaitChild(pid_t pid, std::chrono::seconds timeout = std::chrono::seconds(20), int* signal = nullptr)
{
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the child did not end";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (signal) *signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Runs a program in cwd with input as its standard input; standard output
// and error land in files under scratch and are read back.
inline RunResult RunProgram(const std::filesystem::path& scratch, const std::string& cwd,
                            const std::vector<std::string>& args, const std::string& input = {},
                            const std::vector<std::string>& env = {})
{
    ChildStreams s;
    s.env = env;
    s.out = (scratch / "stdout").string();
    s.err = (scratch / "stderr").string();
    if (!input.empty()) {
        s.in = (scratch / "stdin").string();
        std::ofstream(s.in, std::ios::binary) << input;
    }
    RunResult r;
    const pid_t pid = StartChild(cwd, args, s);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << args.at(0);
        return r;
    }
    r.status = WaitChild(pid, std::chrono::seconds(20), &r.signal);
    r.out = ReadWhole(s.out);
    r.err = ReadWhole(s.err);
    return r;
}

#ifdef KELVASH_CLI_PATH
// kelvash-cli (the binary under test) run like RunProgram. It speaks
// English (LANG=C.UTF-8, no other locale variable) unless env sets a
// locale variable of its own: env comes first.
inline RunResult RunCli(const std::filesystem::path& scratch, const std::string& cwd,
                        const std::vector<std::string>& args, const std::string& input = {},
                        const std::vector<std::string>& env = {})
{
    std::vector<std::string> argv{KELVASH_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> withLocale = env;
    for (const char* v : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=C.UTF-8"}) withLocale.emplace_back(v);
    return RunProgram(scratch, cwd, argv, input, withLocale);
}
#endif  // KELVASH_CLI_PATH

// ASAN_OPTIONS as the tests got it, with option added (for a sanitizer
// build; any other build ignores it).
inline std::string AsanOptionsWith(const std::string& option)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + option;
}

// The environment that loads a shim library into the program (LD_PRELOAD).
// A sanitizer build would refuse a library loaded before its own run time.
inline std::vector<std::string> PreloadEnvironment(const std::string& shim)
{
    return {"LD_PRELOAD=" + shim, AsanOptionsWith("verify_asan_link_order=0")};
}

// Leaves a Unix-domain socket at path: a special file that no reader can
// open (ENXIO). False when it cannot be made.
inline bool MakeSocketFile(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The full path of a program on PATH, or "" when it is not installed.
inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace kelvash::testing
