#include "platform/posix/whole_file.h"

#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvash::platform {

namespace {

// Creates folder and the folders above it that are missing.
int CreateFolders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    for (size_t i = folder.find('/', 1);; i = folder.find('/', i + 1)) {
        const std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        if (i == std::string::npos) return 0;
    }
}

int WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// A new file beside target that no one else uses; -1 with errno on failure.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view data, bool executable)
{
    std::string target = path;
    struct stat old {};
    bool hadOld = false;
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
        hadOld = ::stat(target.c_str(), &old) == 0;
        // Only a regular file is replaced: a FIFO or device renamed over
        // would be lost (as root, /dev/null itself), and writing into one
        // could block for ever.
        if (hadOld && !S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : ENXIO;
    }
    const std::string folder = ParentFolder(target);
    if (const int err = CreateFolders(folder)) return err;

    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0) return errno;
    int err = WriteAll(fd, data);
    if (!err && hadOld) {
        // Keep the old file's owner and permissions; failing to is no reason
        // not to save.
        (void)::fchown(fd, old.st_uid, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    if (!err && executable) {
        struct stat now {};
        if (::fstat(fd, &now) != 0 || ::fchmod(fd, (now.st_mode & 07777) | ((now.st_mode & 0444) >> 2)) != 0)
            err = errno;
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return err;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

int ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    // Only a regular file is read: a FIFO or a device could block or never end.
    struct stat st {};
    const int statErr = ::fstat(fd, &st) != 0 ? errno : 0;
    if (statErr || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return statErr ? statErr : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    const int err = posix::AppendToEnd(fd, data);
    ::close(fd);
    return err;
}

int ReadToEnd(const std::string& path, std::string& data, bool* regular)
{
    data.clear();
    if (regular) *regular = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (regular) *regular = S_ISREG(st.st_mode);
    if (!err) err = posix::AppendToEnd(fd, data);
    ::close(fd);
    return err;
}

int ReadStandardInputToEnd(std::string& data) { return posix::AppendToEnd(STDIN_FILENO, data); }

int WriteInPlace(const std::string& path, std::string_view data)
{
    std::FILE* f = std::fopen(path.c_str(), "we");
    if (!f) return errno;
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    const int writeErr = errno;
    if (std::fclose(f) != 0 || !written) return written ? errno : writeErr;
    return 0;
}

}  // namespace kelvash::platform

namespace kelvash::posix {

int AppendToEnd(int fd, std::string& data)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            return 0;
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

}  // namespace kelvash::posix
