// A chain of nested folders deeper than the system's path limit (PATH_MAX):
// made and removed from folder to folder (mkdirat, openat, unlinkat), since
// no call takes the whole path. Files go in the deepest folder.
#pragma once

#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvash::testing {

class DeepTree {
public:
    // levels folders of the name segment below base (which must exist).
    DeepTree(std::string base, int levels, std::string segment = std::string(200, 'd'))
        : base_(std::move(base)), segment_(std::move(segment)), levels_(levels)
    {
        int dir = ::open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < levels_ && dir >= 0; ++i) {
            if (::mkdirat(dir, segment_.c_str(), 0755) != 0) break;
            const int next = ::openat(dir, segment_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            dir = next;
            ++made_;
        }
        if (dir >= 0) ::close(dir);
        if (made_ != levels_) throw std::runtime_error("cannot make the deep folders");
    }
    ~DeepTree() { Remove(); }
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    // The full path of the deepest folder (longer than PATH_MAX when the
    // levels are enough).
    std::string Deepest() const
    {
        std::string p = base_;
        for (int i = 0; i < levels_; ++i) p += "/" + segment_;
        return p;
    }
    // The folder that holds the first level.
    const std::string& Base() const { return base_; }

    // Writes name with these bytes in the deepest folder; its full path.
    std::string Write(const std::string& name, std::string_view bytes)
    {
        const int dir = OpenDeepest();
        const int fd = dir < 0 ? -1 : ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (dir >= 0) ::close(dir);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (fd >= 0) ::close(fd);
        if (!ok) throw std::runtime_error("cannot write in the deep folder");
        files_.push_back(name);
        return Deepest() + "/" + name;
    }

private:
    int OpenDeepest() const
    {
        int dir = ::open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < made_ && dir >= 0; ++i) {
            const int next = ::openat(dir, segment_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            dir = next;
        }
        return dir;
    }

    // The files, then the folders from the deepest up.
    void Remove()
    {
        for (; made_ > 0; --made_) {
            const int deepest = OpenDeepest();
            if (deepest < 0) return;
            for (const std::string& f : files_) ::unlinkat(deepest, f.c_str(), 0);
            files_.clear();
            ::close(deepest);
            --made_;
            const int parent = OpenDeepest();
            ++made_;
            if (parent < 0) return;
            ::unlinkat(parent, segment_.c_str(), AT_REMOVEDIR);
            ::close(parent);
        }
    }

    std::string base_;
    std::string segment_;
    int levels_;
    int made_ = 0;
    std::vector<std::string> files_;
};

}  // namespace kelvash::testing
