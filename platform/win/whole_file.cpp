#include "platform/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

DWORD Last() { return ::GetLastError(); }

// Creates folder and the folders above it that are missing.
DWORD CreateFolders(const std::string& folder)
{
    const PathStatus s = StatPath(folder);
    if (s.kind == EntryKind::Folder) return 0;
    if (s.kind != EntryKind::Missing) return ERROR_DIRECTORY;
    const std::string parent = ParentFolder(folder);
    if (parent != folder && parent != ".")
        if (const DWORD err = CreateFolders(parent)) return err;
    if (!::CreateDirectoryW(win::SystemPath(folder).c_str(), nullptr) && Last() != ERROR_ALREADY_EXISTS) return Last();
    return 0;
}

DWORD WriteAll(HANDLE h, std::string_view data)
{
    while (!data.empty()) {
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(data.size(), size_t{1} << 30));
        DWORD done = 0;
        if (!::WriteFile(h, data.data(), ask, &done, nullptr)) return Last();
        data.remove_prefix(done);
    }
    return 0;
}

// The temporary file's name while it exists, for RemoveUnfinishedFile: a
// buffer of its own, since the console's handler thread may not wait for a
// lock the saving thread holds. One write at a time is covered.
wchar_t unfinishedName[32768];
std::atomic<bool> unfinishedNamed{false};

void NoteUnfinished(const std::wstring& name)
{
    if (name.size() >= std::size(unfinishedName)) return;
    std::copy(name.c_str(), name.c_str() + name.size() + 1, unfinishedName);
    unfinishedNamed.store(true);
}

void ForgetUnfinished() { unfinishedNamed.store(false); }

// A new file beside target that no one else uses, written through to the
// disk; INVALID_HANDLE_VALUE with the error set on failure. It may be
// deleted while open (RemoveUnfinishedFile): it goes when it is closed.
HANDLE CreateTemporary(const std::string& target, std::string& tempPath)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + ".tmp" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(attempt);
        const std::wstring wide = win::SystemPath(tempPath);
        const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (h != INVALID_HANDLE_VALUE) NoteUnfinished(wide);
        if (h != INVALID_HANDLE_VALUE || Last() != ERROR_FILE_EXISTS) return h;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

BOOL WINAPI EndAfterRemoving(DWORD)
{
    RemoveUnfinishedFile();
    return FALSE;  // the next handler (the default one) ends the process
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view data, WriteOptions options)
{
    const PathStatus old = StatPath(path);
    // Only a regular file is replaced: a folder, pipe or device stays.
    if (old.kind == EntryKind::Folder) return FolderError();
    if (old.kind == EntryKind::Other) return NotRegularFileError();
    const bool hadOld = old.kind == EntryKind::File;
    // A read-only file stays, as it would for a program writing into it.
    if (hadOld) {
        const DWORD attributes = ::GetFileAttributesW(win::SystemPath(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return static_cast<int>(ERROR_ACCESS_DENIED);
    }
    if (options.makeFolders)
        if (const DWORD err = CreateFolders(ParentFolder(AbsolutePath(path)))) return static_cast<int>(err);

    std::string temp;
    const HANDLE h = CreateTemporary(path, temp);
    if (h == INVALID_HANDLE_VALUE) return static_cast<int>(Last());
    DWORD err = WriteAll(h, data);
    if (!err && !::FlushFileBuffers(h)) err = Last();
    if (!::CloseHandle(h) && !err) err = Last();
    const std::wstring wideTemp = win::SystemPath(temp);
    const std::wstring wideTarget = win::SystemPath(path);
    if (!err) {
        // ReplaceFileW keeps the old file's attributes and security; a new
        // file, or one ReplaceFileW cannot take, is moved into place.
        const bool replaced = hadOld && ::ReplaceFileW(wideTarget.c_str(), wideTemp.c_str(), nullptr,
                                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!replaced &&
            !::MoveFileExW(wideTemp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            err = Last();
    }
    if (err) ::DeleteFileW(wideTemp.c_str());
    ForgetUnfinished();
    return static_cast<int>(err);
}

void RemoveUnfinishedFile()
{
    if (unfinishedNamed.exchange(false)) ::DeleteFileW(unfinishedName);
}

void RemoveUnfinishedFileOnTermination() { ::SetConsoleCtrlHandler(EndAfterRemoving, TRUE); }

namespace {

// Appends what file gives until its end (ReadFile takes a pipe's end for
// one) to data; 0, or the error code.
int AppendToEnd(FileHandle file, std::string& data)
{
    char buffer[65536];
    for (;;) {
        const int64_t got = ReadFile(file, buffer, sizeof buffer);
        if (got > 0) {
            data.append(buffer, static_cast<size_t>(got));
        } else {
            return got < 0 ? LastFileError() : 0;
        }
    }
}

}  // namespace

int ReadToEnd(const std::string& path, std::string& data, bool* regular)
{
    data.clear();
    if (regular) *regular = false;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder is refused
    // (ERROR_ACCESS_DENIED, as FolderError()).
    const HANDLE h = ::CreateFileW(win::SystemPath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
    if (regular) *regular = ::GetFileType(h) == FILE_TYPE_DISK;
    const int err = AppendToEnd(reinterpret_cast<FileHandle>(h), data);
    ::CloseHandle(h);
    return err;
}

int ReadStandardInputToEnd(std::string& data)
{
    const FileHandle in = StandardInput();
    return in == kNoFile ? 0 : AppendToEnd(in, data);
}

int WriteInPlace(const std::string& path, std::string_view data)
{
    const HANDLE h = ::CreateFileW(win::SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
    const int err = static_cast<int>(WriteAll(h, data));
    ::CloseHandle(h);
    return err;
}

int ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    uint64_t size = 0;
    const FileHandle file = OpenFileForReading(path, &size);
    if (file == kNoFile) return LastFileError();
    const int err = AppendToEnd(file, data);
    CloseFile(file);
    return err;
}

}  // namespace kelvash::platform
