// Saving an output (a table or a list export) to the file the user chose.
#pragma once

#include <string>
#include <string_view>

namespace kelvash {

// Writes bytes to path whole or not at all: a file that was there stays as
// it was when anything fails. Throws std::runtime_error whose text names the
// file (as shown) and the reason.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace kelvash
