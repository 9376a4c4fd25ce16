// What tells that a file still holds the bytes it held before: the file
// itself (device and inode; on Windows the volume serial number and the
// file index) and its size and times. A write changes the modification
// time, and anything that sets that time back (touch -d, cp -p) changes
// the change time, which no program can set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvash::platform {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    // Nanoseconds since the epoch on POSIX; 100-nanosecond ticks since 1601
    // on Windows. Only ever compared with the same system's own.
    int64_t modified = 0;
    int64_t changed = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The clock of FileIdentity's times, and its units in a second.
int64_t FileTimeNow();
extern const int64_t kFileTimeUnitsPerSecond;

// The identity of the regular file path names now (links followed, any
// length), from its status alone; none for anything else, a path that
// cannot be found, or a file system that gives no identity (on Windows a
// volume serial number and file index of 0).
std::optional<FileIdentity> StatFileIdentity(const std::string& path);

// The same, taken from the file opened for reading as a digest opens it
// (nothing read): none also when it can no longer be opened, so what it
// gives can still be read.
std::optional<FileIdentity> OpenedFileIdentity(const std::string& path);

}  // namespace kelvash::platform
