// A private folder tree for the core tests: files, folders, links and FIFOs
// by relative path, all names kept as bytes, in a TempDir.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace kelvash::testing {

class TempTree {
public:
    TempTree() : root_(dir_.Path().string()) {}

    const std::string& Root() const { return root_; }
    std::string Path(std::string_view rel) const { return rel.empty() ? root_ : root_ + "/" + std::string(rel); }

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

private:
    TempDir dir_;
    std::string root_;
};

}  // namespace kelvash::testing
