// What the list needs of the file system: the kind and size of a path, and
// the entries of one folder in the order the file system returns them.
// POSIX: stat and readdir (posix/file_system.cpp); Windows: file handles
// and FindFirstFileExW (win/file_system.cpp), UTF-8 paths, error codes
// Win32's, device and inode the volume serial number and the file index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvash::platform {

enum class EntryKind { Missing, File, Folder, Other };

struct PathStatus {
    EntryKind kind = EntryKind::Missing;
    uint64_t size = 0;    // bytes of a regular file, else 0
    uint64_t device = 0;
    uint64_t inode = 0;
    int error = 0;        // errno when Missing
    bool root = false;    // the root folder ("/"; on Windows a drive or UNC share root)
};

// The status of what path names, following symbolic links; any length.
PathStatus StatPath(const std::string& path);

// The folder part of path: "." when it has none, "/" for a name in the root
// (on Windows "\\" and "/" both part names, and a drive or UNC root keeps
// its separator: "C:\\" for "C:\\a").
std::string ParentFolder(const std::string& path);

// name inside folder, with the system's separator ("/", "\\") unless
// folder ends with one already.
std::string JoinPath(const std::string& folder, const std::string& name);

// A path that does not hang off the current folder: "/..." on POSIX; on
// Windows one with a drive ("C:"), or starting with a separator.
bool IsAbsolutePath(const std::string& path);

// Where the name of the file or folder path names starts: after the last
// "/" (on Windows also "\\", or a drive's "C:"); 0 when path has no folder.
size_t FileNameStart(std::string_view path);

// A name the system hides by itself: POSIX, one starting with "."; on
// Windows hiding is an attribute, which ReadFolder already leaves out.
bool IsHiddenName(const std::string& name);

// path joined to the current folder when it is relative (leading "./"
// dropped); links are not resolved. A path already absolute, or a current
// folder that cannot be found, gives path unchanged.
std::string AbsolutePath(const std::string& path);

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Missing;  // of what a link points to; Missing when it dangles
    bool isLink = false;
};

struct FolderListing {
    std::vector<FolderEntry> entries;  // readdir order, without "." and ".."
    uint64_t device = 0;               // of the folder itself
    uint64_t inode = 0;
    int error = 0;                     // errno of a failed open or read; 0 when whole
};

// Reads a whole folder at once (the descriptor is closed before returning,
// so a deep search holds one at a time). When followLink is false, a
// symbolic link at folder itself is refused. Paths of any length are
// opened (path_open.h). False when the folder cannot be opened; a read
// error part-way keeps the entries read before it. Either way
// listing.error holds the errno. On Windows entries with the hidden or the
// system attribute are left out, and a reparse point (symbolic link,
// junction) counts as a link.
bool ReadFolder(const std::string& folder, bool followLink, FolderListing& listing);

}  // namespace kelvash::platform
