// What a fill tells when it has ended: the status pane's line of what was
// done (files, bytes, time) and the one box naming the files that could
// not be opened or read, whose rows carry the reason.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_rows.h"

namespace kelvash::app {

struct FailedFile {
    std::string path;    // the row's StorList entry
    std::string reason;  // FileRow::failure
};
// The rows among the first rows of table that have no digest for a reason.
std::vector<FailedFile> FailedFilesOf(const FileTable& table, int rows);

// The box names this many files at most, then how many more there are.
inline constexpr size_t kFailedFilesNamed = 10;
QString FailedFilesMessage(const std::vector<FailedFile>& failed);

// "307 ファイル、2.0 GiB、0:04": the first rows of table, the sum of
// their sizes, the time the fill took.
QString FillSummary(int rows, const FileTable& table, int64_t milliseconds);

}  // namespace kelvash::app
