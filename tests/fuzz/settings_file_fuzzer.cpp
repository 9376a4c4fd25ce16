// The settings-file reader and writer on any bytes: what was read, written
// back and read again holds the same values, and writing it once more gives
// the same file. Nothing may crash or read out of bounds on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings_file.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

// The (section, key) pairs of a file as Text() writes it.
std::vector<std::pair<std::string, std::string>> Keys(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            section = std::string(line.substr(1, line.size() - 2));
        } else if (const size_t eq = line.find('='); eq != std::string_view::npos) {
            keys.emplace_back(section, std::string(line.substr(0, eq)));
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kelvash::TIniSettings read;
    read.LoadText(input);
    const std::string written = read.Text();

    kelvash::TIniSettings again;
    again.LoadText(written);
    Check(again.Text() == written);

    const std::string missing("\x01missing");
    for (const auto& [section, key] : Keys(written)) {
        Check(read.ReadString(section, key, missing) == again.ReadString(section, key, missing));
        Check(read.ReadInteger(section, key, -7) == again.ReadInteger(section, key, -7));
        Check(read.ReadBool(section, key, true) == again.ReadBool(section, key, true));
    }

    // A value written through the accessor reads back as the same number
    // (a value loses the blanks at its ends, which no number has).
    kelvash::TIniSettings edited;
    edited.LoadText(written);
    edited.WriteString("MAINCONFIG", "HASHSTAS", input.substr(0, 24));
    edited.WriteInteger("FORMCONST", "MAINFORM.left", static_cast<int>(size) - 1000);
    kelvash::TIniSettings reread;
    reread.LoadText(edited.Text());
    Check(reread.ReadInteger("FORMCONST", "MAINFORM.left", 0) == static_cast<int>(size) - 1000);
    Check(reread.ReadInteger("MAINCONFIG", "HASHSTAS", -7) == edited.ReadInteger("MAINCONFIG", "HASHSTAS", -7));
    return 0;
}
