#include "platform/win/shell/registered_owner.h"

#include <windows.h>

#include "platform/win/wide_text.h"

namespace kelvash::win {

std::string RegistryText(void* root, const std::string& key, const std::string& name)
{
    const std::wstring wideKey = Wide(key);
    const std::wstring wideName = Wide(name);
    // REG_EXPAND_SZ comes expanded under RRF_RT_REG_SZ (asking for it by
    // name without RRF_NOEXPAND is refused as an invalid parameter).
    constexpr DWORD kFlags = RRF_RT_REG_SZ;
    DWORD bytes = 0;
    const HKEY hkey = static_cast<HKEY>(root);
    if (::RegGetValueW(hkey, wideKey.c_str(), wideName.c_str(), kFlags, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return {};
    // The value may grow between the two calls: ask again while it does.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        const LSTATUS status =
            ::RegGetValueW(hkey, wideKey.c_str(), wideName.c_str(), kFlags, nullptr, value.data(), &bytes);
        if (status == ERROR_SUCCESS) {
            value.resize(::wcsnlen(value.c_str(), value.size()));
            return Utf8(value);
        }
        if (status != ERROR_MORE_DATA) return {};
    }
    return {};
}

std::string RegisteredOwner()
{
    return RegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner");
}

}  // namespace kelvash::win
