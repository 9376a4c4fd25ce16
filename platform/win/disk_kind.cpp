/*
 * Tells whether the volume holding a path pays a seek penalty, by finding its volume device and
 * asking the storage driver. Every doubt reads as rotating: an empty path, no volume found, a
 * device that will not open, or no full answer. The page-cache checks always answer false here.
 */
#include "platform/disk_kind.h"

#include <windows.h>
#include <winioctl.h>

#include <cwchar>

#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

// The volume device (\\.\C: or \\?\Volume{...}) holding path, "" when it
// cannot be found.
std::wstring VolumeDeviceOf(const std::string& path)
{
    const std::wstring full = win::FullPath(win::Wide(path));
    if (full.empty()) return {};
    // Sized from the full path, with two more characters for a trailing backslash and the
    // terminator.
    std::wstring mount(full.size() + 2, L'\0');
    if (!::GetVolumePathNameW(full.c_str(), mount.data(), static_cast<DWORD>(mount.size()))) return {};
    // Cut at the terminator the call wrote, so the size is the name's own length.
    mount.resize(std::wcslen(mount.c_str()));
    // GetVolumeNameForVolumeMountPointW takes the mount point only with a trailing backslash.
    if (mount.empty() || mount.back() != L'\\') mount += L'\\';
    wchar_t volume[MAX_PATH] = {};
    if (!::GetVolumeNameForVolumeMountPointW(mount.c_str(), volume, MAX_PATH)) return {};
    std::wstring device = volume;
    if (!device.empty() && device.back() == L'\\') device.pop_back();  // the volume, not its root folder
    return device;
}

}  // namespace

bool IsRotatingDevice(uint64_t, const std::string&, const std::string& path)
{
    if (path.empty()) return true;
    const std::wstring device = VolumeDeviceOf(path);
    if (device.empty()) return true;
    // No access rights are needed to ask a device about itself.
    const HANDLE volume = ::CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    if (volume == INVALID_HANDLE_VALUE) return true;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR penalty{};
    DWORD got = 0;
    const bool told = ::DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &penalty,
                                        sizeof penalty, &got, nullptr) &&
                      got >= sizeof penalty;
    ::CloseHandle(volume);
    // A failed or short answer counts as rotating, as every other doubt here does.
    return !told || penalty.IncursSeekPenalty;
}

bool WhollyInPageCache(const std::string&, uint64_t) { return false; }
bool WhollyInPageCache(FileHandle, uint64_t) { return false; }

}  // namespace kelvash::platform
