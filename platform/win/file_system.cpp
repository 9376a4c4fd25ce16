/*
 * Handles Windows paths and file status: splitting at either slash, finding roots, stating paths
 * and listing folders. StatPath and ReadFolder open handles for attributes only, with every
 * sharing mode, so files that other programs hold still answer. StatPath falls back to the
 * attributes by name when even that fails. ReadFolder checks the folder itself first, then lists
 * it, leaving out the dot entries and hidden or system entries. It gives each link the kind of its
 * target through StatPath.
 */
#include "platform/file_system.h"

#include <windows.h>

#include <cwchar>

#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the root part that stays with a folder: "C:\" (3), "\\server\share\" or "\" (1); 0 for none.
size_t RootLength(const std::string& path)
{
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // \\server\share\ (or \\?\C:\ and the like).
        size_t end = path.find_first_of("\\/", 2);
        if (end == std::string::npos) return path.size();
        end = path.find_first_of("\\/", end + 1);
        return end == std::string::npos ? path.size() : end + 1;
    }
    // A drive letter: C:\x gives 3, the drive-relative C:x gives 2.
    if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    // A leading separator alone is the current drive's root (1); anything else is relative (0).
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

// Owns a handle and closes it at scope exit; INVALID_HANDLE_VALUE owns nothing. Copying is deleted
// so no handle is closed twice.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle()
    {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// A handle for the path's attributes and identity only (no read access,
// every sharing), folders too; links followed unless noFollow.
HANDLE OpenForIdentity(const std::string& path, bool noFollow)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    return ::CreateFileW(win::SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                         nullptr);
}

// The 64-bit file index; together with the volume serial it tells whether two paths name the same
// file.
uint64_t Identity(const BY_HANDLE_FILE_INFORMATION& info)
{
    return (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// Whether path names the root of its volume: a drive (C:\) or a UNC
// share (\\server\share\), however it is written.
bool IsVolumeRoot(const std::string& path)
{
    const std::wstring full = win::FullPath(win::Wide(path));
    if (full.empty()) return false;
    std::wstring volume(full.size() + 2, L'\0');
    if (!::GetVolumePathNameW(full.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return false;
    volume.resize(std::wcslen(volume.c_str()));
    std::wstring self = full;
    if (self.back() != L'\\') self += L'\\';
    if (volume.empty() || volume.back() != L'\\') volume += L'\\';
    return ::CompareStringOrdinal(self.c_str(), -1, volume.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && !IsSeparator(folder.back())) return folder + "\\" + name;
    return folder + name;
}

bool IsAbsolutePath(const std::string& path) { return RootLength(path) > 0; }

size_t FileNameStart(std::string_view path)
{
    // The name starts after the last slash of either kind, else after a drive prefix as in C:x,
    // else at 0.
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) return separator + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// No name marks an entry hidden here; ReadFolder leaves entries out by their hidden and system
// attributes instead.
bool IsHiddenName(const std::string&) { return false; }

PathStatus StatPath(const std::string& path)
{
    PathStatus s;
    const Handle h(OpenForIdentity(path, false));
    // Only a handle that opened can be asked its type; a failed open goes on to the by-name
    // fallback.
    if (h.valid() && ::GetFileType(h.get()) != FILE_TYPE_DISK) {
        s.kind = EntryKind::Other;  // a device (NUL, CON) or a pipe, which tell no more
        return s;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.valid() || !::GetFileInformationByHandle(h.get(), &info)) {
        // A file held without sharing still tells its attributes and size.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(win::SystemPath(path).c_str(), GetFileExInfoStandard, &data)) {
            // The status keeps its default kind and carries the system's error code.
            s.error = static_cast<int>(::GetLastError());
            return s;
        }
        // Only attributes and size come from the name; device and inode then read 0 from the
        // zeroed info.
        info.dwFileAttributes = data.dwFileAttributes;
        info.nFileSizeHigh = data.nFileSizeHigh;
        info.nFileSizeLow = data.nFileSizeLow;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        s.kind = EntryKind::Folder;
    } else {
        s.kind = EntryKind::File;
        s.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    }
    s.device = info.dwVolumeSerialNumber;
    s.inode = Identity(info);
    // Only a folder is looked up against its volume's mount point.
    s.root = s.kind == EntryKind::Folder && IsVolumeRoot(path);
    return s;
}

std::string ParentFolder(const std::string& path)
{
    const size_t root = RootLength(path);
    const size_t separator = path.find_last_of("\\/");
    // No separator past the root: the root itself (C:x gives C:), or "." for a bare relative name
    // such as x.
    if (separator == std::string::npos || separator < root) {
        if (root > 0) return path.substr(0, root);  // "C:x" gives "C:", "C:\x" gives "C:\"
        return ".";
    }
    // A separator that ends the root keeps it, so C:\x gives C:\. Otherwise the path is cut before
    // the last separator: C:\a\b gives C:\a.
    if (separator + 1 == root) return path.substr(0, root);
    return path.substr(0, separator);
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty()) return path;
    const std::wstring full = win::FullPath(win::Wide(path));
    // When no full path can be had, the path comes back as given.
    return full.empty() ? path : win::Utf8(full);
}

bool ReadFolder(const std::string& folder, bool followLink, FolderListing& listing)
{
    listing.entries.clear();
    listing.error = 0;
    const auto fail = [&] {
        listing.error = static_cast<int>(::GetLastError());
        return false;
    };
    {
        // The folder itself is checked first, without following a link unless followLink, and its
        // serial and index are recorded. The scope closes the handle before the search starts.
        const Handle self(OpenForIdentity(folder, !followLink));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!self.valid() || !::GetFileInformationByHandle(self.get(), &info)) return fail();
        if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::SetLastError(ERROR_DIRECTORY);
            return fail();
        }
        // A reparse point opened as itself is a link or junction, which the caller asked not to
        // enter.
        if (!followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            ::SetLastError(ERROR_CANT_ACCESS_FILE);
            return fail();
        }
        listing.device = info.dwVolumeSerialNumber;
        listing.inode = Identity(info);
    }
    WIN32_FIND_DATAW found{};
    // FindExInfoBasic skips short names, and FIND_FIRST_EX_LARGE_FETCH asks for larger batches per
    // call.
    const HANDLE search = ::FindFirstFileExW(win::SystemPath(JoinPath(folder, "*")).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) return true;  // not even "." (a drive root)
        return fail();
    }
    for (;;) {
        const std::wstring_view name = found.cFileName;
        const DWORD attributes = found.dwFileAttributes;
        const bool dots = name == L"." || name == L"..";
        // Hidden and system entries are left out, as Explorer shows them.
        if (!dots && !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
            FolderEntry e;
            e.name = win::Utf8(name);
            // dwReserved0 holds the reparse tag; only symbolic links and junctions count as links,
            // and other reparse points take their kind from their own attributes.
            e.isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                       (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
            if (e.isLink) {
                // A link takes its target's kind, at one StatPath per link.
                const PathStatus target = StatPath(JoinPath(folder, e.name));
                e.kind = target.kind;  // Missing when it dangles
            } else {
                e.kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder : EntryKind::File;
            }
            listing.entries.push_back(std::move(e));
        }
        if (!::FindNextFileW(search, &found)) {
            const DWORD error = ::GetLastError();
            // A failure part way keeps the entries read so far and still returns true; the caller
            // finds it in listing.error.
            if (error != ERROR_NO_MORE_FILES) listing.error = static_cast<int>(error);
            break;
        }
    }
    ::FindClose(search);
    return true;
}

}  // namespace kelvash::platform
