// Loaded with LD_PRELOAD into a program under test: a termination signal
// arrives in the middle of a save, as Ctrl+C or a kill would. The program
// sends it to itself, so it comes at a known step:
// KELVASH_INTERRUPT_SIGNAL is the signal's number, KELVASH_INTERRUPT_AT the
// step: "write" after half of the first write into a regular file other
// than the standard streams, "rename" just before the first rename.
// KELVASH_NO_UNNAMED_FILES=1 makes open() with O_TMPFILE fail as on a file
// system that cannot make unnamed files (EOPNOTSUPP).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool InterruptsAt(const char* step)
{
    const char* at = std::getenv("KELVASH_INTERRUPT_AT");
    return at && std::strcmp(at, step) == 0;
}

// Once only: the handler may end the process by sending the signal again.
void Interrupt()
{
    static std::atomic<bool> sent{false};
    const char* signal = std::getenv("KELVASH_INTERRUPT_SIGNAL");
    if (signal && !sent.exchange(true)) ::raise(std::atoi(signal));
}

bool RefusesUnnamed(int flags)
{
    const char* no = std::getenv("KELVASH_NO_UNNAMED_FILES");
    return no && std::strcmp(no, "1") == 0 && (flags & O_TMPFILE) == O_TMPFILE;
}

using OpenFn = int (*)(const char*, int, ...);

int OpenThrough(OpenFn real, const char* path, int flags, va_list args)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) mode = static_cast<mode_t>(va_arg(args, int));
    if (RefusesUnnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, flags, mode);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count)
{
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const WriteFn real = Next<WriteFn>("write");
    struct stat st {};
    if (fd <= STDERR_FILENO || count < 2 || !InterruptsAt("write") || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return real(fd, buffer, count);
    const ssize_t half = real(fd, buffer, count / 2);
    Interrupt();
    return half;
}

int rename(const char* from, const char* to)
{
    using RenameFn = int (*)(const char*, const char*);
    static const RenameFn real = Next<RenameFn>("rename");
    if (InterruptsAt("rename")) Interrupt();
    return real(from, to);
}

int open(const char* path, int flags, ...)
{
    static const OpenFn real = Next<OpenFn>("open");
    va_list args;
    va_start(args, flags);
    const int fd = OpenThrough(real, path, flags, args);
    va_end(args);
    return fd;
}

// The same function on a 64-bit system, under the name a program built for
// large files calls.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

}  // extern "C"
