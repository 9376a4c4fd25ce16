/*
 * Describes a regular file by device, inode, size, and modification and status-change times in
 * nanoseconds, so a caller can tell whether it changed. The identity comes from a stat of the path
 * or from fstat of a descriptor opened on it. Anything but a regular file, or a failed lookup,
 * gives no identity.
 */
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/path_open.h"

namespace kelvash::platform {

namespace {

// Seconds and nanoseconds folded into one count since the epoch: 2 s and 5 ns give 2000000005.
int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

std::optional<FileIdentity> IdentityOf(const struct stat& st)
{
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<uint64_t>(st.st_size);
    id.modified = Nanoseconds(st.st_mtim);
    id.changed = Nanoseconds(st.st_ctim);
    return id;
}

}  // namespace

// File times on this system are counted in nanoseconds, as Nanoseconds and FileTimeNow give them.
const int64_t kFileTimeUnitsPerSecond = 1000000000;

int64_t FileTimeNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

std::optional<FileIdentity> StatFileIdentity(const std::string& path)
{
    struct stat st {};
    if (posix::StatAnyPath(path, st) != 0) return std::nullopt;
    return IdentityOf(st);
}

std::optional<FileIdentity> OpenedFileIdentity(const std::string& path)
{
    // O_NONBLOCK: a FIFO put where the file was must not make us wait.
    const int fd = posix::OpenAnyPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The descriptor is closed whether fstat worked or not, before the result is looked at.
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known) return std::nullopt;
    return IdentityOf(st);
}

}  // namespace kelvash::platform
