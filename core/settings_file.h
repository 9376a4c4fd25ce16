// The settings file accessor (the window's IniSet1): the whole INI file in
// memory as ordered sections of ordered entries, written back whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvash {

// What SavePlacement stores and LoadPlacement restores: the window system's
// placement record plus the window's own state. The window fills and applies it.
struct WindowPlacement {
    int flags = 0;
    int showCmd = 1;            // 0 hide, 1 normal, 2 minimized, 3 maximized
    int maxX = -1, maxY = -1;   // maximized position
    int left = 0, top = 0;      // normal rectangle, outer frame
    int right = 0, bottom = 0;
    int state = 0;              // 0 normal, 1 minimized, 2 maximized
    int clientWidth = 0, clientHeight = 0;
};

class TIniSettings {
public:
    TIniSettings() = default;
    // Loads the file at path; a missing or unreadable file gives empty
    // settings. An unreadable one is remembered (LoadError) and never
    // overwritten by Flush.
    explicit TIniSettings(std::string path);
    TIniSettings(const TIniSettings&) = delete;
    TIniSettings& operator=(const TIniSettings&) = delete;

    const std::string& FileName() const { return path_; }
    // The errno of a file that exists but could not be read, else 0.
    int LoadError() const { return loadError_; }

    // Replaces the contents with the text of an INI file (the file rules).
    void LoadText(std::string_view text);
    // The file as Flush writes it: sections in order, CR LF line ends.
    std::string Text() const;

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& def) const;
    // Decimal, or "0x"/"0X" hexadecimal (up to 32 bits, 0xFFFFFFFF is -1);
    // anything else gives def.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Any integer other than 0 is true; no integer gives def.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Line breaks in a value become blanks: a value is one line of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    void SavePlacement(std::string_view section, std::string_view prefix, const WindowPlacement& p);
    // Reads the keys into p, each with p's current value as its default;
    // state too, which the window applies as it sees fit.
    void LoadPlacement(std::string_view section, std::string_view prefix, WindowPlacement& p) const;

    // Writes the whole file atomically (temporary file, flushed, renamed over
    // the old one), creating its folder if needed. On failure the old file
    // stays, *error says why (a reason to show after FileName(), such as
    // "ディスクがいっぱいです") and the result is false.
    bool Flush(std::string* error = nullptr) const;

private:
    struct Entry {
        std::string key;
        std::string value;
        bool plain = false;  // a line without "=", kept as it stands
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Entry* Find(std::string_view section, std::string_view key) const;
    Section& SectionNamed(std::string_view name);

    std::string path_;
    std::vector<Section> sections_;
    int loadError_ = 0;
};

}  // namespace kelvash
