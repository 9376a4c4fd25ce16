#include "digest/io/open_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/path_open.h"

namespace kelvash {

namespace {

// Files larger than this get sequential read-ahead advice, and are looked
// at for holes.
constexpr off_t kLargeFileFrom = 1 << 20;

// Closes a descriptor that is not handed out; -1 with errno set to err.
int Refuse(int fd, int err)
{
    ::close(fd);
    errno = err;
    return -1;
}

}  // namespace

int OpenRegularFileForReading(const std::string& path, uint64_t* size, bool* sparse)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // descriptor is refused right after unless it is a regular file.
    const int fd = posix::OpenAnyPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Refuse(fd, errno);
    if (!S_ISREG(st.st_mode)) return Refuse(fd, S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
    // Reads must wait for the disk. None of the other status flags was
    // asked for, so they need not be read back first.
    if (::fcntl(fd, F_SETFL, 0) != 0) return Refuse(fd, errno);
    // Small files fit the kernel's default read-ahead; the advice only pays
    // (and costs a system call) for large ones.
    if (st.st_size > kLargeFileFrom) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (size) *size = static_cast<uint64_t>(st.st_size);
    // Small files are not worth a search for holes (and a file stored in
    // its inode has no blocks at all).
    if (sparse) *sparse = st.st_size > kLargeFileFrom && st.st_blocks * 512 < st.st_size;
    return fd;
}

}  // namespace kelvash
