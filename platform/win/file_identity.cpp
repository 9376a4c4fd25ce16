/*
 * Reads a file's identity through a handle opened with full sharing: volume serial, file index,
 * size, and write and change times. It also gives the current time in the same FILETIME ticks.
 * StatFileIdentity asks only for attribute access, while OpenedFileIdentity asks for read access,
 * so the second fails where the file cannot be read.
 */
#include "platform/file_identity.h"

#include <windows.h>

#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

// Joins the two 32-bit halves; FILETIME ticks are 100 ns each, hence kFileTimeUnitsPerSecond is
// 10^7.
int64_t Ticks(const FILETIME& t) { return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime); }

// The identity of an open handle; closes it.
std::optional<FileIdentity> IdentityOf(HANDLE h)
{
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<FileIdentity> result;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    // Pipes, devices and folders give no identity; the handle is closed on every path all the
    // same.
    if (::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        ::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
        FileIdentity id;
        id.device = info.dwVolumeSerialNumber;
        id.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        id.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        id.modified = Ticks(info.ftLastWriteTime);
        // ChangeTime comes in the same FILETIME ticks, so it compares directly with modified.
        id.changed = basic.ChangeTime.QuadPart;
        // Some network file systems give no file index: such files are
        // never taken for one another.
        if (id.device != 0 || id.inode != 0) result = id;
    }
    ::CloseHandle(h);
    return result;
}

HANDLE Open(const std::string& path, DWORD access)
{
    return ::CreateFileW(win::SystemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

const int64_t kFileTimeUnitsPerSecond = 10000000;

int64_t FileTimeNow()
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

std::optional<FileIdentity> StatFileIdentity(const std::string& path)
{
    return IdentityOf(Open(path, FILE_READ_ATTRIBUTES));
}

std::optional<FileIdentity> OpenedFileIdentity(const std::string& path) { return IdentityOf(Open(path, GENERIC_READ)); }

}  // namespace kelvash::platform
