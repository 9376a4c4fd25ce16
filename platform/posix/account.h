// The user's own name from the account database (the stand-in for the
// Windows installation's registered owner).
#pragma once

#include <string>
#include <string_view>

namespace kelvash::posix {

// The full name in a passwd entry's comment (GECOS) field: its first
// comma-separated field, "" when there is none.
std::string FullNameFromGecos(std::string_view gecos);

// The full name of the user running the program, read now; "" when the
// account has none or cannot be found.
std::string CurrentUserFullName();

}  // namespace kelvash::posix
