// Turning names into list rows: the file-information query, the folder
// search, ExpandNames and FillList.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_rows.h"
#include "digest/file_digest.h"

namespace kelvash {

namespace platform {
struct PathStatus;
}

// What the list needs of a path (a symbolic link counts as what it points
// to). The root folder counts as missing, as a drive root does.
struct FileInfo {
    bool exists = false;
    bool isFolder = false;
    uint64_t size = 0;       // 0 for a folder or a missing path
};
FileInfo QueryFileInfo(const std::string& path);
// The same from a status already taken (platform::StatPath).
FileInfo QueryFileInfo(const platform::PathStatus& status);

// A folder the search could not read (or not to the end), with the errno.
struct UnreadableFolder {
    std::string path;
    int error = 0;
};

// Every file and folder below folder, to any depth: a folder's own entries
// first, by name without regard to case (core/name_order.h), then each
// subfolder completely, in the same order; paths of any length. Hidden
// entries (a name starting with "."), and anything that is neither a
// regular file nor a folder (FIFO, socket, device, dangling link), are
// left out together with what lies below them. A symbolic link counts as
// what it points to, but a link to a folder is never entered (no loops, no
// escape from the tree); folder itself may be a link. A folder that cannot
// be read is left out with what lies below it (one whose listing fails
// part-way keeps what was read) and named in *unreadable.
std::vector<std::string> SearchFolder(const std::string& folder,
                                      std::vector<UnreadableFolder>* unreadable = nullptr);

// Appends the files the names stand for to table.StorList (after emptying it
// when replace, the "新規取得" check box): a folder gives every file below
// it (SearchFolder's order, folders dropped), any other existing name itself
// (a hidden file or a FIFO named directly too), a missing name or the root
// folder nothing. Names are kept as given. sList is left empty. Gives the
// folders that could not be read, in the order met.
std::vector<UnreadableFolder> ExpandNames(FileTable& table, const std::vector<std::string>& names, bool replace);

// The short (8.3) form of the path while it exists, else "" (Linux has no
// short names: the path itself).
std::string ShortPathOf(const std::string& path);

// The part of a path after its last "/".
std::string FileNamePart(std::string_view path);
// The picture of ImgList2 for a file name's extension, from its last "." on
// with A-Z lower-cased (14 when unknown or none). A path works too.
int IconIndex(std::string_view fileName);

struct FillCallbacks {
    // Percentage of rows started, once per row before its digest.
    std::function<void(int percent)> progress;
    // A file the hash components could not open; called before the fill
    // goes on with the next row (the window shows its message box here).
    std::function<void(const std::string& path, int error)> cannotOpen;
    // The width of the "Hash" column for the algorithm, once per row (never
    // for an index outside the algorithm table).
    std::function<void(int width)> hashWidth;
    // A file whose reading failed part-way (the hash components; the row
    // keeps no digest); called like cannotOpen.
    std::function<void(const std::string& path, int error)> cannotRead;
};

// Builds one row per StorList entry with the algorithm's digests (rows
// there were are removed first; without an algorithm the rows have names
// and sizes only). progress gets 0 at the start, then once per row. A CRC-32 I/O error ends the fill at that row and leaves as
// EInOutError: that row shows its name only, the rows after it are empty,
// StorList keeps every path. A digest that runs out of memory ends only its
// row, as a read failed with the out-of-memory error (OutOfMemoryResult).
void FillList(FileTable& table, DigestEngines& engines, std::optional<AlgorithmId> algorithm,
              const FillCallbacks& callbacks);

// The same with the digest routine given (DigestEngines::FileDigest above).
using DigestFunction = std::function<DigestResult(const std::string& path, AlgorithmId algorithm)>;
void FillList(FileTable& table, const DigestFunction& digest, std::optional<AlgorithmId> algorithm,
              const FillCallbacks& callbacks);

// FillList's first step: progress 0, the rows there were removed, one empty
// row per StorList entry; gives their number.
int BeginFill(FileTable& table, const FillCallbacks& callbacks);
// FillList's step after a row's digest: the callbacks it makes, then the
// row's hash, size, icon and failure (its name is already set).
void FinishRow(FileRow& row, const std::string& path, const FileInfo& info, const DigestResult& result,
               const FillCallbacks& callbacks);

// Why a digest routine's result holds no digest: "開けません: " or
// "読み込めません: " and the system's reason; empty when it holds one.
std::string RowFailureText(const DigestResult& result);

// Percentage of (i+1) of n, rounded half to even.
int FillPercent(int i, int n);

}  // namespace kelvash
