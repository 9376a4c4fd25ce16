#include "platform/posix/whole_file.h"

#include "platform/file_system.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Whether the kernel would refuse to follow link (fs.protected_symlinks): in
// a sticky folder anyone may write (/tmp), a link of a third user, which
// could send our file wherever that user likes.
bool ProtectedLink(const std::string& link, const struct stat& st)
{
    struct stat folder {};
    if (::stat(ParentFolder(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid;
}

// Where a write to path lands: its symbolic links followed as open() follows
// them, also to a target that does not exist yet (a dangling link), which the
// write then creates. 0, or the error code (ELOOP for a circle of links,
// EACCES for a link the kernel would not follow).
int FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (ProtectedLink(target, st)) return EACCES;
        // st_size may be 0 (links of /proc) or stale: grow until it fits.
        std::string to(static_cast<size_t>(st.st_size) + 64, '\0');
        for (;;) {
            const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
            if (n < 0) return errno;
            if (static_cast<size_t>(n) < to.size()) {
                to.resize(static_cast<size_t>(n));
                break;
            }
            to.resize(to.size() * 2);
        }
        target = !to.empty() && to.front() == '/' ? to : JoinPath(ParentFolder(target), to);
    }
    return ELOOP;
}

// The name of the temporary file while it has one, for RemoveUnfinishedFile:
// a buffer of its own, since a signal handler may neither allocate nor lock.
// One write at a time is covered (the window and kelvash-cli save on one
// thread).
char unfinishedName[PATH_MAX];
std::atomic<bool> unfinishedNamed{false};

void NoteUnfinished(const std::string& name)
{
    if (name.size() >= sizeof unfinishedName) return;
    std::memcpy(unfinishedName, name.c_str(), name.size() + 1);
    unfinishedNamed.store(true);
}

void ForgetUnfinished() { unfinishedNamed.store(false); }

std::string TemporaryName(const std::string& target, unsigned attempt)
{
    return target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
}

// A new file beside target that no one else uses; -1 with errno on failure.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = TemporaryName(target, attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) NoteUnfinished(tempPath);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file in folder without a name (O_TMPFILE): nothing is left behind
// whenever the process ends before it is linked. -1 with errno when the
// file system cannot make one.
int CreateUnnamed(const std::string& folder) { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

// Whether open() told that the folder's file system (or the kernel) makes
// no unnamed files, rather than a fault of the folder itself.
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Writes data into fd, keeps the old file's owner and permissions, makes it
// executable when asked and flushes it to the disk.
int FillFile(int fd, std::string_view data, const struct stat* old, bool executable)
{
    if (const int err = WriteAll(fd, data)) return err;
    if (old) {
        // Failing to keep them is no reason not to save.
        (void)::fchown(fd, old->st_uid, old->st_gid);
        (void)::fchmod(fd, old->st_mode & 07777);
    }
    if (executable) {
        struct stat now {};
        if (::fstat(fd, &now) != 0 || ::fchmod(fd, (now.st_mode & 07777) | ((now.st_mode & 0444) >> 2)) != 0)
            return errno;
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

// Gives the unnamed file fd the name target. A new target is linked at
// once; an existing one is replaced by linking a passing name and renaming
// it over the target (linkat does not replace), a window of two calls.
// Through /proc, which needs no privilege (AT_EMPTY_PATH does).
int LinkUnnamed(int fd, const std::string& target, bool replace)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!replace) return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryName(target, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        NoteUnfinished(temp);
        const int err = ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (err) ::unlink(temp.c_str());
        ForgetUnfinished();
        return err;
    }
    return EEXIST;
}

// The write through an unnamed file; -1 when the file system makes none or
// it cannot be given a name (no /proc), so the caller writes a named one.
int WriteUnnamed(const std::string& target, std::string_view data, const struct stat* old, bool executable)
{
    const int fd = CreateUnnamed(ParentFolder(target));
    if (fd < 0) return NoUnnamedFiles(errno) ? -1 : errno;
    int err = FillFile(fd, data, old, executable);
    if (!err) {
        err = LinkUnnamed(fd, target, old != nullptr);
        // Without /proc the link cannot be made; the named way still can.
        if (err == ENOENT && ::access("/proc/self/fd", X_OK) != 0) err = -1;
    }
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

int WriteNamed(const std::string& target, std::string_view data, const struct stat* old, bool executable)
{
    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0) return errno;
    int err = FillFile(fd, data, old, executable);
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) ::unlink(temp.c_str());
    ForgetUnfinished();
    return err;
}

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

void EndAfterRemoving(int signal)
{
    RemoveUnfinishedFile();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    // Blocked until this handler returns, then it ends the process.
    ::raise(signal);
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view data, WriteOptions options)
{
    std::string target;
    if (const int err = FollowLinks(path, target)) return err;
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld) {
        // Only a regular file is replaced: a FIFO or device renamed over
        // would be lost (as root, /dev/null itself), and writing into one
        // could block for ever.
        if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : ENXIO;
        // The rename would go around the file's own protection; a file the
        // user may not write stays, as under a shell redirection.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    }
    const std::string folder = ParentFolder(target);
    if (options.makeFolders)
        if (const int err = CreateFolders(folder)) return err;

    const struct stat* keep = hadOld ? &old : nullptr;
    int err = WriteUnnamed(target, data, keep, options.executable);
    if (err == -1) err = WriteNamed(target, data, keep, options.executable);
    if (err) return err;
    // Make the new name itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

void RemoveUnfinishedFile()
{
    if (unfinishedNamed.exchange(false)) ::unlink(unfinishedName);
}

void RemoveUnfinishedFileOnTermination()
{
    struct sigaction action {};
    action.sa_handler = EndAfterRemoving;
    sigemptyset(&action.sa_mask);
    for (int s : kTerminationSignals) sigaddset(&action.sa_mask, s);
    for (int s : kTerminationSignals) {
        struct sigaction before {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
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
