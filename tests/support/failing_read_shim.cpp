// Loaded with LD_PRELOAD into a program under test: reads of one file fail
// with EIO from a given offset on, as a bad sector or a dropped network
// share would make them. KELVASH_FAIL_READ_PATH names the file (matched by
// device and inode, whatever path it is opened by), KELVASH_FAIL_READ_AT the
// offset; bytes before it are read as usual, and a read that would cross
// it stops there. Every other descriptor goes straight to the C library.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

struct Target {
    bool set = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t failAt = 0;
};

const Target& TheTarget()
{
    static const Target target = [] {
        Target t;
        const char* path = std::getenv("KELVASH_FAIL_READ_PATH");
        const char* at = std::getenv("KELVASH_FAIL_READ_AT");
        struct stat st {};
        if (!path || !at || ::stat(path, &st) != 0) return t;
        t.set = true;
        t.device = st.st_dev;
        t.inode = st.st_ino;
        t.failAt = static_cast<off_t>(std::strtoll(at, nullptr, 10));
        return t;
    }();
    return target;
}

// How many of count bytes at offset pos may be read from fd: count for a
// descriptor of another file, fewer up to the failing offset, -1 at or
// past it.
ssize_t Allowed(int fd, off_t pos, size_t count)
{
    const Target& t = TheTarget();
    struct stat st {};
    if (!t.set || ::fstat(fd, &st) != 0 || st.st_dev != t.device || st.st_ino != t.inode) {
        return static_cast<ssize_t>(count);
    }
    if (pos >= t.failAt) return -1;
    return static_cast<ssize_t>(std::min<off_t>(static_cast<off_t>(count), t.failAt - pos));
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

ssize_t Fail()
{
    errno = EIO;
    return -1;
}

using ReadFn = ssize_t (*)(int, void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
using Preadv2Fn = ssize_t (*)(int, const iovec*, int, off_t, int);

ssize_t ReadThrough(ReadFn real, int fd, void* buffer, size_t count)
{
    const ssize_t allowed = Allowed(fd, ::lseek(fd, 0, SEEK_CUR), count);
    return allowed < 0 ? Fail() : real(fd, buffer, static_cast<size_t>(allowed));
}

ssize_t PreadThrough(PreadFn real, int fd, void* buffer, size_t count, off_t offset)
{
    const ssize_t allowed = Allowed(fd, offset, count);
    return allowed < 0 ? Fail() : real(fd, buffer, static_cast<size_t>(allowed), offset);
}

ssize_t Preadv2Through(Preadv2Fn real, int fd, const iovec* iov, int count, off_t offset, int flags)
{
    size_t total = 0;
    for (int i = 0; i < count; ++i) total += iov[i].iov_len;
    const off_t pos = offset == -1 ? ::lseek(fd, 0, SEEK_CUR) : offset;
    ssize_t allowed = Allowed(fd, pos, total);
    if (allowed < 0) return Fail();
    std::vector<iovec> cut;
    for (int i = 0; i < count && allowed > 0; ++i) {
        const size_t n = std::min<size_t>(iov[i].iov_len, static_cast<size_t>(allowed));
        cut.push_back({iov[i].iov_base, n});
        allowed -= static_cast<ssize_t>(n);
    }
    return real(fd, cut.data(), static_cast<int>(cut.size()), offset, flags);
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t count)
{
    static const ReadFn real = Next<ReadFn>("read");
    return ReadThrough(real, fd, buffer, count);
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t)
{
    static const ReadFn real = Next<ReadFn>("read");
    return ReadThrough(real, fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    static const PreadFn real = Next<PreadFn>("pread");
    return PreadThrough(real, fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset)
{
    static const PreadFn real = Next<PreadFn>("pread64");
    return PreadThrough(real, fd, buffer, count, offset);
}

ssize_t preadv2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    static const Preadv2Fn real = Next<Preadv2Fn>("preadv2");
    return Preadv2Through(real, fd, iov, count, offset, flags);
}

ssize_t preadv64v2(int fd, const iovec* iov, int count, off_t offset, int flags)
{
    static const Preadv2Fn real = Next<Preadv2Fn>("preadv64v2");
    return Preadv2Through(real, fd, iov, count, offset, flags);
}

}  // extern "C"
