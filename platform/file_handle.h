// Files opened for reading by the system's own means: a descriptor on
// POSIX, a Win32 handle on Windows, carried in one integer type so the
// readers in digest/io need not know which. Errors are the system's own
// codes (errno, or GetLastError), the codes the I/O error's messages are
// numbered by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvash::platform {

using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Opens an existing regular file read-only, for a path of any length (the
// path's bytes; on Windows UTF-8), and gives its size now. A folder is
// refused with FolderError(), anything else that is not a regular file
// (FIFO, pipe, socket, device) with NotRegularFileError(), without a byte
// being read. Other programs may keep the file open, also for writing.
// kNoFile on failure, LastFileError() saying why. *sparse (when asked)
// tells whether a large file may have holes (FindStretch finds them),
// *device the device it lies on, as StatPath tells it.
FileHandle OpenFileForReading(const std::string& path, uint64_t* size, bool* sparse = nullptr,
                              uint64_t* device = nullptr);

// Opens what path names for reading from start to end, as a shell's "<"
// would: a regular file, a pipe, a FIFO (the open waits for its writer) or
// a device. Only kelvash-cli reads such things; the window keeps to
// OpenFileForReading. A folder is refused with FolderError(). *regular
// (when asked) tells whether it is a regular file. kNoFile on failure,
// LastFileError() saying why.
FileHandle OpenStreamForReading(const std::string& path, bool* regular = nullptr);

// Moves the current offset to offset; false on failure.
bool SeekFile(FileHandle file, uint64_t offset);

// What lies from offset on: data or a hole (stored as nothing, read as
// zeros), and the first byte past it. False when the system cannot tell or
// offset is at or past the end it knows. POSIX: SEEK_HOLE / SEEK_DATA,
// which move the offset; Windows cannot tell (false).
bool FindStretch(FileHandle file, uint64_t offset, bool& hole, uint64_t& end);

// Up to count bytes at the current offset: the number read, 0 at the end
// of the data, -1 on a failure (LastFileError()). Interrupted reads are
// retried. A read after the end finds bytes appended since.
int64_t ReadFile(FileHandle file, void* buffer, size_t count);

// Up to count bytes from offset on, as ReadFile. On Windows the current
// offset moves to after them; on POSIX it stays.
int64_t ReadFileAt(FileHandle file, void* buffer, size_t count, uint64_t offset);

// True where ReadCachedAt can tell bytes already in memory from bytes that
// would have to come off the disk (Linux: RWF_NOWAIT). Windows cannot:
// there a file is read in order on one thread, never at two places.
bool CanReadCachedOnly();

// As ReadFileAt, but only what the system holds in memory: -1 where a read
// would wait for the disk (and always where CanReadCachedOnly is false).
int64_t ReadCachedAt(FileHandle file, void* buffer, size_t count, uint64_t offset);

void CloseFile(FileHandle file);

// The process's standard input (descriptor 0, STD_INPUT_HANDLE), for
// ReadFile; never closed by us.
FileHandle StandardInput();

// The calling thread's last error code.
int LastFileError();

// The codes OpenFileForReading refuses a folder and a special file with.
int FolderError();
int NotRegularFileError();
// The code a read ended by a stop fails with.
int CancelledError();

}  // namespace kelvash::platform
