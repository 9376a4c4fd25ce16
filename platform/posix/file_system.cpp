/*
 * POSIX side of the file-system queries: stat-based path status with a root test, path splitting
 * and joining on '/' done on strings alone, and whole-folder reads through fdopendir. Opens and
 * stats go through the path_open helpers, so paths of PATH_MAX or more work. ReadFolder keeps the
 * folder's descriptor for fstatat on entries whose type readdir leaves open. The root test
 * compares against a stat of "/" taken once per process.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/path_open.h"

namespace kelvash::platform {

namespace {

EntryKind KindOf(mode_t mode)
{
    if (S_ISREG(mode)) return EntryKind::File;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

// stat of path, without the root test.
PathStatus StatOnly(const std::string& path)
{
    PathStatus s;
    struct stat st {};
    // errno of the failed stat is kept, and kind stays Missing for any failure, EACCES as well as
    // ENOENT.
    if (posix::StatAnyPath(path, st) != 0) {
        s.error = errno;
        return s;
    }
    s.kind = KindOf(st.st_mode);
    if (s.kind == EntryKind::File) s.size = static_cast<uint64_t>(st.st_size);
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    return s;
}

}  // namespace

PathStatus StatPath(const std::string& path)
{
    PathStatus s = StatOnly(path);
    if (s.kind == EntryKind::Folder) {
        // Taken on the first folder asked about. A folder with the same device and inode is the
        // root, so "/.." or a link to "/" counts too.
        static const PathStatus top = StatOnly("/");
        s.root = top.kind == EntryKind::Folder && s.device == top.device && s.inode == top.inode;
    }
    return s;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // "a" and "b" give "a/b"; "a/" and "b" also give "a/b", with no doubled separator.
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

size_t FileNameStart(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // No '/' gives 0, the whole path; "a/b" gives 2; "a/" gives 2, the end, so an empty name.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/x" gives "/" rather than an empty string; "a/b/c" gives "a/b"; "a/" gives "a".
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string AbsolutePath(const std::string& path)
{
    // An empty path is returned as it stands too.
    if (path.empty() || path[0] == '/') return path;
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string out = cwd;
    std::free(cwd);
    std::string_view rest = path;
    // Each leading "./" and the slashes after it are dropped, so ".//./a" becomes "a".
    while (rest.substr(0, 2) == "./") {
        rest.remove_prefix(2);
        while (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    }
    if (rest == ".") rest = {};
    // No '/' is added after a current folder of "/" or before an empty rest: "." in /home gives
    // "/home".
    if (out.back() != '/' && !rest.empty()) out += '/';
    out += rest;
    return out;
}

bool ReadFolder(const std::string& folder, bool followLink, FolderListing& listing)
{
    listing.entries.clear();
    listing.error = 0;
    // errno is taken before the close, which could change it; a negative fd is not closed.
    const auto fail = [&](int fd) {
        listing.error = errno;
        if (fd >= 0) ::close(fd);
        return false;
    };
    // O_DIRECTORY makes anything but a folder fail with ENOTDIR; O_NOFOLLOW makes a link as the
    // last name fail.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int fd = posix::OpenAnyPath(folder, flags);
    if (fd < 0) return fail(fd);
    struct stat self {};
    if (::fstat(fd, &self) != 0) return fail(fd);
    listing.device = static_cast<uint64_t>(self.st_dev);
    listing.inode = static_cast<uint64_t>(self.st_ino);
    // On success the DIR owns fd and closedir closes it; fd stays usable for fstatat inside the
    // loop.
    DIR* dir = ::fdopendir(fd);
    if (!dir) return fail(fd);
    // A read error part-way ends the listing with the entries read so far
    // and leaves its errno in listing.error.
    for (;;) {
        // readdir gives null both at the end and on an error, so errno is cleared first: still 0
        // at the end, set on an error.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            listing.error = errno;
            break;
        }
        const char* name = d->d_name;
        // Only exactly "." and ".." are skipped; other names starting with a dot are kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        FolderEntry e;
        e.name = name;
        // d_type saves a stat for most entries; links and file systems that
        // do not fill it in are asked.
        switch (d->d_type) {
        case DT_REG: e.kind = EntryKind::File; break;
        case DT_DIR: e.kind = EntryKind::Folder; break;
        case DT_UNKNOWN:
        case DT_LNK: {
            struct stat st {};
            // An entry removed between readdir and fstatat keeps kind Missing and is still listed.
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) break;
            e.isLink = S_ISLNK(st.st_mode);
            // The second fstatat follows the link; when it fails, isLink is true and kind stays
            // Missing.
            if (e.isLink && ::fstatat(fd, name, &st, 0) != 0) break;  // dangling
            e.kind = KindOf(st.st_mode);
            break;
        }
        // Sockets, FIFOs and devices are Other without a stat.
        default: e.kind = EntryKind::Other; break;
        }
        listing.entries.push_back(std::move(e));
    }
    ::closedir(dir);
    // True even after a read error part-way; only a failed open, fstat or fdopendir gives false.
    return true;
}

}  // namespace kelvash::platform
