// Opening a file to digest it: the one way both readers (TFileStream and
// FileCrc32) open a path.
#pragma once

#include <cstdint>
#include <string>

namespace kelvash {

// Opens an existing regular file read-only, for a path of any length, and
// gives its descriptor and the size it has now (-1 with errno set when it
// cannot be opened). A folder is refused with EISDIR, anything else that is
// not a regular file (FIFO, socket, device) with ENXIO, without a byte being
// read, so a FIFO never makes the program wait. Linux has no share modes:
// other programs may keep the file open, also for writing. The size is only
// where reading starts from: the readers go on to the end of the data, so
// a file that grew, or a pseudo-file whose size reads 0, is read whole.
// *sparse (when asked) tells whether a large file has fewer blocks on disk
// than its size needs: it may have holes (file_holes.h finds them).
int OpenRegularFileForReading(const std::string& path, uint64_t* size, bool* sparse = nullptr);

}  // namespace kelvash
