/*
 * Turns the names a user gives into files and list rows. SearchFolder and ExpandNames walk folders
 * depth-first through Search, which sorts each folder's entries by name, records folders it cannot
 * read and keeps a chain of the folders being entered. ExpandNames keeps only files in
 * table.StorList. FillList sizes the table with BeginFill, digests each StorList path through the
 * given routine and completes the row with FinishRow, reporting progress and failures through
 * FillCallbacks.
 */
#include "core/file_list.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/digest_job.h"
#include "core/list_exports.h"
#include "core/name_order.h"
#include "digest/io/io_error.h"
#include "platform/file_system.h"
#include "platform/program_location.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

using DeviceInode = std::pair<uint64_t, uint64_t>;

// Hidden entries and anything that is neither a file nor a folder stand
// for the attributes a folder search leaves out.
bool LeftOutOfSearch(const platform::FolderEntry& e)
{
    return platform::IsHiddenName(e.name) || (e.kind != platform::EntryKind::File && e.kind != platform::EntryKind::Folder);
}

// What one search gathers.
struct Found {
    std::vector<std::string> paths;
    std::vector<bool> isFolder;  // alongside paths
    std::vector<UnreadableFolder> unreadable;
};

// Appends every file and folder below folder to found: the folder's own
// entries by name, then each subfolder completely. chain holds the folders
// being searched, so a folder mounted inside itself ends the descent.
void Search(const std::string& folder, bool followLink, std::vector<DeviceInode>& chain, Found& found)
{
    platform::FolderListing listing;
    // followLink is true only for the starting folder, so that folder may itself be a link;
    // recursive calls pass false. The error is recorded even when the folder opened, so a listing
    // that failed part-way keeps the entries read and is still named.
    const bool opened = platform::ReadFolder(folder, followLink, listing);
    if (listing.error != 0) found.unreadable.push_back({folder, listing.error});
    if (!opened) return;
    const DeviceInode self{listing.device, listing.inode};
    // Device and inode identify a folder whatever path reached it, so one already on the chain is
    // an ancestor; entering it again would recurse without end.
    if (std::find(chain.begin(), chain.end(), self) != chain.end()) return;
    // Filtering before recursion drops a hidden folder together with everything below it.
    std::erase_if(listing.entries, LeftOutOfSearch);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const platform::FolderEntry& a, const platform::FolderEntry& b) { return NameBefore(a.name, b.name); });

    // All of this folder's entries are appended before any subfolder is searched, which gives the
    // order of own entries first, then each subfolder completely.
    for (const platform::FolderEntry& e : listing.entries) {
        found.paths.push_back(platform::JoinPath(folder, e.name));
        found.isFolder.push_back(e.kind == platform::EntryKind::Folder);
    }
    // Pushed just around the descent and popped after it, so the chain holds only the ancestors of
    // the folder being searched.
    chain.push_back(self);
    for (const platform::FolderEntry& e : listing.entries) {
        // A link to a folder is listed as a folder but never entered: no
        // loops, and nothing outside the tree.
        if (e.kind == platform::EntryKind::Folder && !e.isLink) {
            Search(platform::JoinPath(folder, e.name), false, chain, found);
        }
    }
    chain.pop_back();
}

void SearchFrom(const std::string& folder, Found& found)
{
    std::vector<DeviceInode> chain;
    Search(folder, true, chain, found);
}

}  // namespace

FileInfo QueryFileInfo(const std::string& path) { return QueryFileInfo(platform::StatPath(path)); }

FileInfo QueryFileInfo(const platform::PathStatus& s)
{
    FileInfo info;
    if (s.kind == platform::EntryKind::Missing) return info;
    // The root stands for a drive root, which the query cannot find.
    if (s.root) return info;
    info.exists = true;
    info.isFolder = s.kind == platform::EntryKind::Folder;
    info.size = s.size;
    return info;
}

std::vector<std::string> SearchFolder(const std::string& folder, std::vector<UnreadableFolder>* unreadable)
{
    Found found;
    // An empty folder name searches nothing and gives an empty list.
    if (!folder.empty()) SearchFrom(folder, found);
    if (unreadable) *unreadable = std::move(found.unreadable);
    return std::move(found.paths);
}

std::vector<UnreadableFolder> ExpandNames(FileTable& table, const std::vector<std::string>& names, bool replace)
{
    // sList is scratch for each folder's search results and is emptied again before returning.
    table.sList.clear();
    if (replace) table.StorList.clear();
    std::vector<UnreadableFolder> unreadable;
    for (const std::string& name : names) {
        const FileInfo info = QueryFileInfo(name);
        if (info.isFolder) {
            // The search already knows each entry's kind: no second query.
            Found found;
            SearchFrom(name, found);
            // Each folder's paths replace sList wholesale; the files among them are moved out by
            // index, matching found.isFolder, so folders never reach StorList.
            table.sList = std::move(found.paths);
            for (size_t i = 0; i < table.sList.size(); ++i) {
                if (!found.isFolder[i]) table.StorList.push_back(std::move(table.sList[i]));
            }
            for (UnreadableFolder& u : found.unreadable) unreadable.push_back(std::move(u));
        } else if (info.exists) {
            // The name is kept exactly as given, with no joining or normalising.
            table.StorList.push_back(name);
        }
    }
    table.sList.clear();
    return unreadable;
}

std::string ShortPathOf(const std::string& path)
{
    return platform::ShortPath(path);
}

std::string FileNamePart(std::string_view path)
{
    return std::string(path.substr(platform::FileNameStart(path)));
}

int IconIndex(std::string_view fileName)
{
    // Only the part after the last separator counts, so a dot in a folder name is never taken for
    // an extension.
    fileName.remove_prefix(platform::FileNameStart(fileName));
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return 14;
    // The extension keeps its dot and only A to Z is lowered, so "Photo.JPG" gives ".jpg" and
    // picture 5.
    std::string ext(fileName.substr(dot));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    static constexpr std::pair<std::string_view, int> kIcons[] = {
        {".exe", 12}, {".dll", 12}, {".cgi", 1},  {".ini", 2},  {".gif", 7},  {".bmp", 0},
        {".htm", 6},  {".html", 6}, {".png", 5},  {".jpg", 5},  {".log", 8},  {".doc", 19},
        {".ico", 15}, {".chm", 23}, {".hlp", 23}, {".txt", 10}, {".xls", 20}, {".zip", 22},
        {".lzh", 22},
    };
    for (const auto& [e, icon] : kIcons) {
        if (e == ext) return icon;
    }
    return 14;
}

int FillPercent(int i, int n)
{
    // A count of zero or less gives 0 instead of dividing by zero.
    if (n <= 0) return 0;
    // Rounds (i+1)*100/n half to even in 64 bits. For i=0, n=8: num 100, q 12, twiceRest 8 equals
    // n and q is even, so 12. For i=2, n=8: num 300, q 37, q is odd, so 38.
    const int64_t num = (int64_t{i} + 1) * 100;
    int64_t q = num / n;
    const int64_t twiceRest = (num % n) * 2;
    if (twiceRest > n || (twiceRest == n && (q & 1))) ++q;
    return static_cast<int>(q);
}

void FillList(FileTable& table, const DigestFunction& digest, std::optional<AlgorithmId> algorithm,
              const FillCallbacks& callbacks)
{
    // Rows exist before any digest runs, one per StorList entry, so row i and StorList[i] line up
    // while digests fill in.
    const int n = BeginFill(table, callbacks);
    for (int i = 0; i < n; ++i) {
        const std::string& path = table.StorList[static_cast<size_t>(i)];
        // Progress is reported before the row's digest, so the call for the last row (i = n-1)
        // gives 100.
        if (callbacks.progress) callbacks.progress(FillPercent(i, n));
        const FileInfo info = QueryFileInfo(path);
        FileRow& row = table.Row(i);
        // The name is set before the digest, so a row whose digest throws still shows it.
        row.name = FileNamePart(path);
        // A CRC-32 I/O error leaves here: this row keeps its name only and
        // the rows after it stay empty. A lack of memory ends this row only.
        DigestResult result;
        // Without an algorithm the digest routine is not called and FinishRow gets a
        // default-constructed result.
        if (algorithm) {
            try {
                result = digest(path, *algorithm);
            } catch (const std::bad_alloc&) {
                result = OutOfMemoryResult(*algorithm);
            }
        }
        FinishRow(row, path, info, result, callbacks);
    }
}

int BeginFill(FileTable& table, const FillCallbacks& callbacks)
{
    if (callbacks.progress) callbacks.progress(0);
    table.ClearRows();
    const int n = static_cast<int>(table.StorList.size());
    table.AppendRows(n);
    return n;
}

void FinishRow(FileRow& row, const std::string& path, const FileInfo& info, const DigestResult& result,
               const FillCallbacks& callbacks)
{
    // Failures are reported through the callbacks before the row's texts are set; hashWidth is
    // called only for results with hasRow set.
    if (result.openFailed && callbacks.cannotOpen) callbacks.cannotOpen(path, result.openError);
    if (result.readFailed && callbacks.cannotRead) callbacks.cannotRead(path, result.readError);
    if (result.hasRow && callbacks.hashWidth) callbacks.hashWidth(HashColumnWidth(result.algorithm));
    row.hash = result.text;
    row.size = std::to_string(info.size);
    row.icon = IconIndex(row.name);
    row.failure = RowFailureText(result);
}

std::string RowFailureText(const DigestResult& result)
{
    // An open failure takes precedence over a read failure; the errno is turned into the system's
    // reason text.
    if (result.openFailed)
        return texts::Format(texts::Translate("core", "開けません: %1"), {EInOutError::TextForErrno(result.openError)});
    if (result.readFailed)
        return texts::Format(texts::Translate("core", "読み込めません: %1"), {EInOutError::TextForErrno(result.readError)});
    return {};
}

void FillList(FileTable& table, DigestEngines& engines, std::optional<AlgorithmId> algorithm,
              const FillCallbacks& callbacks)
{
    // Wraps the engines' FileDigest as a DigestFunction so both overloads share one fill loop;
    // engines is used only during this call.
    FillList(
        table, [&](const std::string& path, AlgorithmId id) { return engines.FileDigest(path, id); }, algorithm,
        callbacks);
}

}  // namespace kelvash
