// Reading a file whole, and writing one whole or not at all. POSIX:
// posix/whole_file.cpp; Windows: win/whole_file.cpp (binary always, a
// temporary file written through to the disk, then ReplaceFileW or
// MoveFileExW). Errors are the system's codes (errno, Win32).
#pragma once

#include <string>
#include <string_view>

namespace kelvash::platform {

// How WriteFileAtomically treats what is not there yet.
struct WriteOptions {
    // Missing folders on the way are created: only for the standard folders
    // the program keeps its own files in. Otherwise a missing folder is an
    // error, as with a shell redirection.
    bool makeFolders = false;
    // Whoever may read the file may also run it (POSIX only).
    bool executable = false;
};

// Writes data to a new file in path's folder, flushes it to the disk and
// renames it over path, so a crash or a full disk leaves either the old or
// the new content. A symbolic link at path is written through, a dangling
// one creates its target; a hard link at path is replaced by a file of its
// own. An existing file the user may not write is refused (EACCES; on
// Windows the read-only attribute, ERROR_ACCESS_DENIED), as a shell
// redirection would refuse it, and keeps its permissions otherwise. A
// folder, FIFO, socket or device at path is left as it is (EISDIR, ENXIO;
// on Windows ERROR_ACCESS_DENIED, ERROR_BAD_FILE_TYPE).
// Returns 0, or the error code of the step that failed (nothing is left
// behind).
int WriteFileAtomically(const std::string& path, std::string_view data, WriteOptions options = {});

// Removes the temporary file of a write under way, when it has a name yet:
// for a termination signal's handler (async-signal-safe), so that a program
// ended in the middle of a save leaves no litter beside the file.
void RemoveUnfinishedFile();

// Makes a termination (POSIX: SIGTERM, SIGINT, SIGHUP; Windows: Ctrl+C,
// Ctrl+Break, the console closing) remove the unfinished file first and
// then end the process as it would have. Async-signal-safe on POSIX, so a
// handler of those signals may hand them on with it.
void RemoveUnfinishedFileOnTermination();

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
