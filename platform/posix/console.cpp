/*
 * POSIX console and process queries. Streams need no binary mode and errors are errno. The
 * bytes-read figure comes from the kernel's per-process I/O counters.
 */
#include "platform/console.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kelvash::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    // argv[0], the program's own name, is left out, so argc of 0 or 1 gives an empty list.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void UseBinaryStandardStreams() {}

int StreamError() { return errno; }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// From /proc/self/io ("rchar"), less what reading that file took.
uint64_t ProcessBytesRead()
{
    // Bytes this function has itself read from /proc/self/io, summed over all calls and threads,
    // so they can be taken off rchar.
    static std::atomic<uint64_t> ownReads{0};
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[1024];
    size_t got = 0;
    for (ssize_t n; got < sizeof buf - 1 && (n = ::read(fd, buf + got, sizeof buf - 1 - got)) > 0;)
        got += static_cast<size_t>(n);
    ::close(fd);
    buf[got] = '\0';
    // The figure is taken before this read counts.
    const uint64_t own = ownReads.fetch_add(got);
    const char* at = std::strstr(buf, "rchar: ");
    if (!at) return 0;
    const uint64_t value = std::strtoull(at + 7, nullptr, 10);
    // A figure no larger than the function's own reads, or a missing or unparsable one, gives 0
    // rather than wrapping round.
    return value > own ? value - own : 0;
}

}  // namespace kelvash::platform
