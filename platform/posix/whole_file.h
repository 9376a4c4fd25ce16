// Reading a file whole, and writing one whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace kelvash::posix {

// Writes data to a new file in path's folder, flushes it to the disk and
// renames it over path, so a crash or a full disk leaves either the old or
// the new content. Missing folders on the way are created. A symbolic link
// at path is written through. An existing file keeps its permissions; with
// executable, whoever may read the file may also run it. A folder, FIFO,
// socket or device at path is left as it is (EISDIR, ENXIO).
// Returns 0, or the errno of the step that failed (nothing is left behind).
int WriteFileAtomically(const std::string& path, std::string_view data, bool executable = false);

// The whole content of path into data; 0, or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string& data);

// Appends what the descriptor gives until its end (a pipe too) to data; 0,
// or the errno of a failed read.
int AppendToEnd(int fd, std::string& data);

}  // namespace kelvash::posix
