// Reading a file whole, and writing one whole or not at all. POSIX:
// posix/whole_file.cpp; Windows: win/whole_file.cpp (binary always, a
// temporary file written through to the disk, then ReplaceFileW or
// MoveFileExW). Errors are the system's codes (errno, Win32).
#pragma once

#include <string>
#include <string_view>

namespace kelvash::platform {

// Writes data to a new file in path's folder, flushes it to the disk and
// renames it over path, so a crash or a full disk leaves either the old or
// the new content. Missing folders on the way are created. A symbolic link
// at path is written through. An existing file keeps its permissions; with
// executable, whoever may read the file may also run it (POSIX only). A
// folder, FIFO, socket or device at path is left as it is (EISDIR, ENXIO;
// on Windows ERROR_ACCESS_DENIED, ERROR_BAD_FILE_TYPE).
// Returns 0, or the error code of the step that failed (nothing is left
// behind).
int WriteFileAtomically(const std::string& path, std::string_view data, bool executable = false);

// The whole content of path into data; 0, or the error code of the failure.
int ReadWholeFile(const std::string& path, std::string& data);

// Everything what path names gives until its end, into data: a regular
// file, or a pipe or device as the user named it; a folder is refused
// (FolderError()). *regular tells whether it was a regular file.
int ReadToEnd(const std::string& path, std::string& data, bool* regular);

// Everything the standard input gives until its end, appended to data.
int ReadStandardInputToEnd(std::string& data);

// Writes data into what path names as it is, without a temporary file:
// for a device or a FIFO, which a new file must not replace. 0, or the
// error code.
int WriteInPlace(const std::string& path, std::string_view data);

}  // namespace kelvash::platform
