// A private folder tree for the core tests: files, folders, links and FIFOs
// by relative path ("/" between its parts on both systems), all names kept
// as bytes (UTF-8 on Windows), in a TempDir.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/win/wide_text.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/temp_dir.h"

// For a test whose fixture Windows has no counterpart of (a FIFO in a
// folder, a symbolic link made without privileges, a name that is not
// UTF-8, permission bits): it is skipped there, saying why.
#ifdef _WIN32
#define KELVASH_LINUX_ONLY(why) GTEST_SKIP() << "Linux only: " << why
#else
#define KELVASH_LINUX_ONLY(why) static_cast<void>(0)
#endif

namespace kelvash::testing {

class TempTree {
public:
#ifdef _WIN32
    TempTree() : root_(win::Utf8(dir_.Path().wstring())) {}
#else
    TempTree() : root_(dir_.Path().string()) {}
#endif

    const std::string& Root() const { return root_; }
    // The full path, with the system's separator.
    std::string Path(std::string_view rel) const
    {
        if (rel.empty()) return root_;
        std::string p = root_ + kSeparator + std::string(rel);
        std::replace(p.begin() + static_cast<std::ptrdiff_t>(root_.size()), p.end(), '/', kSeparator);
        return p;
    }

#ifdef _WIN32
    static constexpr char kSeparator = '\\';

    std::string Write(std::string_view rel, std::string_view bytes) const
    {
        const std::string p = Path(rel);
        const HANDLE h = ::CreateFileW(win::Wide(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        const bool ok = h != INVALID_HANDLE_VALUE &&
                        ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        if (!ok) throw std::runtime_error("cannot write " + p);
        return p;
    }
    std::string MakeFolder(std::string_view rel) const
    {
        const std::string p = Path(rel);
        if (!::CreateDirectoryW(win::Wide(p).c_str(), nullptr)) throw std::runtime_error("cannot make " + p);
        return p;
    }
    // The names in a folder, sorted.
    std::vector<std::string> Names(std::string_view rel) const
    {
        std::vector<std::string> names = NamesInReaddirOrder(rel);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Tests that need these are skipped on Windows (KELVASH_LINUX_ONLY).
    std::string Link(std::string_view rel, std::string_view) const
    {
        throw std::runtime_error("no symbolic link for " + Path(rel) + " on Windows");
    }
    std::string Fifo(std::string_view rel) const
    {
        throw std::runtime_error("no FIFO for " + Path(rel) + " on Windows");
    }
    // Sets or clears FILE_ATTRIBUTE_HIDDEN and _SYSTEM.
    void SetAttributes(std::string_view rel, DWORD attributes) const
    {
        if (!::SetFileAttributesW(win::Wide(Path(rel)).c_str(), attributes))
            throw std::runtime_error("cannot set attributes of " + Path(rel));
    }
    // The names in a folder as the system gives them, without "." and "..".
    std::vector<std::string> NamesInReaddirOrder(std::string_view rel) const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW(win::Wide(Path(rel) + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string n = win::Utf8(found.cFileName);
            if (n != "." && n != "..") names.push_back(n);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }
#else
    static constexpr char kSeparator = '/';

    std::string Write(std::string_view rel, std::string_view bytes) const
    {
        const std::string p = Path(rel);
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            if (fd >= 0) ::close(fd);
            throw std::runtime_error("cannot write " + p);
        }
        ::close(fd);
        return p;
    }
    std::string MakeFolder(std::string_view rel) const
    {
        const std::string p = Path(rel);
        if (::mkdir(p.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + p);
        return p;
    }
    std::string Link(std::string_view rel, std::string_view target) const
    {
        const std::string p = Path(rel);
        if (::symlink(std::string(target).c_str(), p.c_str()) != 0) throw std::runtime_error("cannot link " + p);
        return p;
    }
    std::string Fifo(std::string_view rel) const
    {
        const std::string p = Path(rel);
        if (::mkfifo(p.c_str(), 0644) != 0) throw std::runtime_error("cannot make FIFO " + p);
        return p;
    }
    // The names in a folder, sorted.
    std::vector<std::string> Names(std::string_view rel) const
    {
        std::vector<std::string> names = NamesInReaddirOrder(rel);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names in a folder as readdir gives them, without "." and "..".
    std::vector<std::string> NamesInReaddirOrder(std::string_view rel) const
    {
        std::vector<std::string> names;
        DIR* d = ::opendir(Path(rel).c_str());
        if (!d) return names;
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
        return names;
    }
#endif

private:
    TempDir dir_;
    std::string root_;
};

}  // namespace kelvash::testing
