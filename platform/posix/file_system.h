// The file system queries under the names the callers have used so far
// (platform/file_system.h holds them for both systems).
#pragma once

#include "platform/file_system.h"

namespace kelvash::posix {

using platform::AbsolutePath;
using platform::EntryKind;
using platform::FolderEntry;
using platform::FolderListing;
using platform::ParentFolder;
using platform::PathStatus;
using platform::ReadFolder;
using platform::StatPath;

}  // namespace kelvash::posix
