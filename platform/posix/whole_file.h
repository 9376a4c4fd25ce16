// Reading a file whole, and writing one whole or not at all
// (platform/whole_file.h), under the names the callers have used so far;
// and reading a descriptor to its end.
#pragma once

#include <string>

#include "platform/whole_file.h"

namespace kelvash::posix {

using platform::ReadWholeFile;
using platform::WriteFileAtomically;

// Appends what the descriptor gives until its end (a pipe too) to data; 0,
// or the errno of a failed read.
int AppendToEnd(int fd, std::string& data);

}  // namespace kelvash::posix
