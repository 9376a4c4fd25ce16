// What kind of storage a file's bytes come from: whether reading two files
// at once makes a disk's head seek between them, and whether a file's bytes
// are in memory already.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_handle.h"

namespace kelvash::platform {

// Whether the storage a file lies on is a rotating disk. POSIX: the block
// device with number device (the file's st_dev), from
// SYSFS/dev/block/MAJOR:MINOR/queue/rotational, or the disk's own entry
// one folder up for a partition; a device sysfs does not know (tmpfs,
// overlay and other file systems without a disk of their own) counts as
// not rotating, as does anything but "1" there. Windows: the seek penalty
// the volume holding path reports (IOCTL_STORAGE_QUERY_PROPERTY); a volume
// that does not tell counts as rotating, so its files are read one at a
// time.
bool IsRotatingDevice(uint64_t device, const std::string& sysfsRoot = "/sys", const std::string& path = "");

// Whether all size bytes of the regular file at path are in the page cache
// right now, so that reading it asks nothing of the disk. False when it
// cannot be told (a kernel without cachestat, a file that cannot be opened;
// always on Windows).
bool WhollyInPageCache(const std::string& path, uint64_t size);
// The same for a file already open.
bool WhollyInPageCache(FileHandle file, uint64_t size);

}  // namespace kelvash::platform
