#include "platform/file_handle.h"

#include <windows.h>

#include <algorithm>

#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

HANDLE Handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// ReadFile takes a DWORD count; larger requests are served in part.
constexpr size_t kLargestRead = size_t{1} << 30;

// Closes a handle that is not handed out; kNoFile with the error set.
FileHandle Refuse(HANDLE h, DWORD error)
{
    ::CloseHandle(h);
    ::SetLastError(error);
    return kNoFile;
}

// The end of the data reads as an empty read, as on POSIX.
int64_t Finished(BOOL ok, DWORD got)
{
    if (ok) return static_cast<int64_t>(got);
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    return -1;
}

}  // namespace

FileHandle OpenFileForReading(const std::string& path, uint64_t* size, bool* sparse, uint64_t* device)
{
    // Full sharing: a file another program writes, renames or deletes is
    // still read, as on Linux. A folder is refused by CreateFileW itself
    // (ERROR_ACCESS_DENIED without FILE_FLAG_BACKUP_SEMANTICS).
    const HANDLE h = ::CreateFileW(win::SystemPath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    // A pipe, a console or a device such as NUL opens too; none is read.
    if (::GetFileType(h) != FILE_TYPE_DISK) return Refuse(h, static_cast<DWORD>(NotRegularFileError()));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return Refuse(h, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refuse(h, static_cast<DWORD>(FolderError()));
    if (size) *size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (device) *device = info.dwVolumeSerialNumber;
    // Holes cannot be found here (FindStretch): the file is read through.
    if (sparse) *sparse = false;
    return reinterpret_cast<FileHandle>(h);
}

FileHandle OpenStreamForReading(const std::string& path, bool* regular)
{
    // As OpenFileForReading, but a pipe, a console or a device is kept.
    const HANDLE h = ::CreateFileW(win::SystemPath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    const bool disk = ::GetFileType(h) == FILE_TYPE_DISK;
    if (disk) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(h, &info)) return Refuse(h, ::GetLastError());
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refuse(h, static_cast<DWORD>(FolderError()));
    }
    if (regular) *regular = disk;
    return reinterpret_cast<FileHandle>(h);
}

bool SeekFile(FileHandle file, uint64_t offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(Handle(file), to, nullptr, FILE_BEGIN) != 0;
}

bool FindStretch(FileHandle, uint64_t, bool&, uint64_t&) { return false; }

int64_t ReadFile(FileHandle file, void* buffer, size_t count)
{
    DWORD got = 0;
    const BOOL ok = ::ReadFile(Handle(file), buffer, static_cast<DWORD>(std::min(count, kLargestRead)), &got, nullptr);
    return Finished(ok, got);
}

int64_t ReadFileAt(FileHandle file, void* buffer, size_t count, uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const BOOL ok = ::ReadFile(Handle(file), buffer, static_cast<DWORD>(std::min(count, kLargestRead)), &got, &at);
    return Finished(ok, got);
}

bool CanReadCachedOnly() { return false; }

int64_t ReadCachedAt(FileHandle, void*, size_t, uint64_t)
{
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

void CloseFile(FileHandle file)
{
    if (file != kNoFile) ::CloseHandle(Handle(file));
}

FileHandle StandardInput()
{
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    return in == nullptr || in == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(in);
}

int LastFileError() { return static_cast<int>(::GetLastError()); }

int FolderError() { return ERROR_ACCESS_DENIED; }
int NotRegularFileError() { return ERROR_BAD_FILE_TYPE; }
int CancelledError() { return ERROR_CANCELLED; }

}  // namespace kelvash::platform
