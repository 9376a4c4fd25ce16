// The name the Windows installation is registered to (the About box shows
// it).
#pragma once

#include <string>

namespace kelvash::win {

// A text value of the registry in UTF-8 (REG_SZ, or REG_EXPAND_SZ
// expanded); "" when the key or the value is missing or not a text. root is
// an HKEY.
std::string RegistryText(void* root, const std::string& key, const std::string& name);

// RegisteredOwner of HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion (the
// 64-bit view, this being a 64-bit program); "" when there is none (as
// under Wine).
std::string RegisteredOwner();

}  // namespace kelvash::win
