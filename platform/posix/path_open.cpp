#include "platform/posix/path_open.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace kelvash::posix {

namespace {

// Keeps errno across the close of a descriptor that is no longer needed.
void CloseKeepingErrno(int fd)
{
    if (fd < 0 || fd == AT_FDCWD) return;
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

}  // namespace

int OpenAnyPath(const std::string& path, int flags)
{
    if (path.size() < PATH_MAX) return ::open(path.c_str(), flags);
    // Walk: the longest run of whole names shorter than the limit at a time.
    size_t pos = 0;
    int dir = AT_FDCWD;
    if (path[0] == '/') {
        dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return -1;
        pos = 1;
    }
    const auto skipSlashes = [&] {
        while (pos < path.size() && path[pos] == '/') ++pos;
    };
    skipSlashes();
    while (path.size() - pos >= PATH_MAX) {
        const size_t cut = path.rfind('/', pos + PATH_MAX - 1);
        if (cut == std::string::npos || cut <= pos) {
            // One name longer than the limit: no file can have it.
            CloseKeepingErrno(dir);
            errno = ENAMETOOLONG;
            return -1;
        }
        const std::string step = path.substr(pos, cut - pos);
        const int next = ::openat(dir, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        CloseKeepingErrno(dir);
        if (next < 0) return -1;
        dir = next;
        pos = cut + 1;
        skipSlashes();
    }
    // A path ending in "/" names the folder reached.
    const char* rest = pos < path.size() ? path.c_str() + pos : ".";
    const int fd = ::openat(dir, rest, flags);
    CloseKeepingErrno(dir);
    return fd;
}

int StatAnyPath(const std::string& path, struct stat& st)
{
    if (path.size() < PATH_MAX) return ::stat(path.c_str(), &st);
    // O_PATH opens anything, a FIFO too, without waiting or reading.
    const int fd = OpenAnyPath(path, O_PATH | O_CLOEXEC);
    if (fd < 0) return -1;
    const int r = ::fstat(fd, &st);
    CloseKeepingErrno(fd);
    return r;
}

}  // namespace kelvash::posix
