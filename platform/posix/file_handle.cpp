#include "platform/file_handle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/posix/path_open.h"

namespace kelvash::platform {

namespace {

// Files larger than this get sequential read-ahead advice, and are looked
// at for holes.
constexpr off_t kLargeFileFrom = 1 << 20;

int Fd(FileHandle file) { return static_cast<int>(file); }

// Closes a descriptor that is not handed out; kNoFile with errno set to err.
FileHandle Refuse(int fd, int err)
{
    ::close(fd);
    errno = err;
    return kNoFile;
}

}  // namespace

FileHandle OpenFileForReading(const std::string& path, uint64_t* size, bool* sparse, uint64_t* device)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // descriptor is refused right after unless it is a regular file.
    const int fd = posix::OpenAnyPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return kNoFile;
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
    if (device) *device = static_cast<uint64_t>(st.st_dev);
    // Small files are not worth a search for holes (and a file stored in
    // its inode has no blocks at all).
    if (sparse) *sparse = st.st_size > kLargeFileFrom && st.st_blocks * 512 < st.st_size;
    return fd;
}

FileHandle OpenStreamForReading(const std::string& path, bool* regular)
{
    const int fd = posix::OpenAnyPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return kNoFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Refuse(fd, errno);
    if (S_ISDIR(st.st_mode)) return Refuse(fd, EISDIR);
    if (regular) *regular = S_ISREG(st.st_mode);
    return fd;
}

bool SeekFile(FileHandle file, uint64_t offset)
{
    return ::lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool FindStretch(FileHandle file, uint64_t offset, bool& isHole, uint64_t& end)
{
    const int fd = Fd(file);
    const off_t at = static_cast<off_t>(offset);
    const off_t hole = ::lseek(fd, at, SEEK_HOLE);
    if (hole < 0) return false;
    if (hole > at) {
        isHole = false;
        end = static_cast<uint64_t>(hole);
        return true;
    }
    const off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data > at) {
        isHole = true;
        end = static_cast<uint64_t>(data);
        return true;
    }
    // No data after offset: the hole runs to the end of the file.
    struct stat st {};
    if (data < 0 && errno == ENXIO && ::fstat(fd, &st) == 0 && st.st_size > at) {
        isHole = true;
        end = static_cast<uint64_t>(st.st_size);
        return true;
    }
    return false;
}

int64_t ReadFile(FileHandle file, void* buffer, size_t count)
{
    for (;;) {
        const ssize_t got = ::read(Fd(file), buffer, count);
        if (got >= 0 || errno != EINTR) return got;
    }
}

int64_t ReadFileAt(FileHandle file, void* buffer, size_t count, uint64_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(Fd(file), buffer, count, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool CanReadCachedOnly() { return true; }

int64_t ReadCachedAt(FileHandle file, void* buffer, size_t count, uint64_t offset)
{
    for (;;) {
        iovec piece{buffer, count};
        const ssize_t got = ::preadv2(Fd(file), &piece, 1, static_cast<off_t>(offset), RWF_NOWAIT);
        if (got >= 0 || errno != EINTR) return got;
    }
}

void CloseFile(FileHandle file)
{
    if (file != kNoFile) ::close(Fd(file));
}

FileHandle StandardInput() { return STDIN_FILENO; }

int LastFileError() { return errno; }

int FolderError() { return EISDIR; }
int NotRegularFileError() { return ENXIO; }
int CancelledError() { return ECANCELED; }

}  // namespace kelvash::platform
