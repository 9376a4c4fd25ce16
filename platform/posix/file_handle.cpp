#include "platform/file_handle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/posix/path_open.h"

namespace kelvash::platform {

namespace {

// Files larger than this get sequential read-ahead advice.
constexpr off_t kSequentialAdviceFrom = 1 << 20;

int Fd(FileHandle file) { return static_cast<int>(file); }

// Closes a descriptor that is not handed out; kNoFile with errno set to err.
FileHandle Refuse(int fd, int err)
{
    ::close(fd);
    errno = err;
    return kNoFile;
}

}  // namespace

FileHandle OpenFileForReading(const std::string& path, uint64_t* size)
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
    if (st.st_size > kSequentialAdviceFrom) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (size) *size = static_cast<uint64_t>(st.st_size);
    return fd;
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

int LastFileError() { return errno; }
void SetLastFileError(int error) { errno = error; }

int FolderError() { return EISDIR; }
int NotRegularFileError() { return ENXIO; }

}  // namespace kelvash::platform
