// Opening a file to digest it: the one way both readers (TFileStream and
// FileCrc32) open a path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_handle.h"

namespace kelvash {

// Opens an existing regular file read-only, for a path of any length, and
// gives its handle and the size it has now (platform::kNoFile, with
// platform::LastFileError() set, when it cannot be opened). A folder is
// refused (EISDIR on Linux), anything else that is not a regular file
// (FIFO, socket, device) with ENXIO (ERROR_BAD_FILE_TYPE on Windows),
// without a byte being read, so a FIFO never makes the program wait. Other
// programs may keep the file open, also for writing. The size is only
// where reading starts from: the readers go on to the end of the data, so
// a file that grew, or a pseudo-file whose size reads 0, is read whole.
// *sparse (when asked) tells whether a large file has fewer blocks on disk
// than its size needs: it may have holes (file_holes.h finds them);
// *device, the device it lies on.
platform::FileHandle OpenRegularFileForReading(const std::string& path, uint64_t* size, bool* sparse = nullptr,
                                               uint64_t* device = nullptr);

}  // namespace kelvash
