// Paths past the system's limit are opened from folder to folder, and
// resolve exactly as the whole path would: doubled and trailing slashes,
// links on the way, ".." after a link, and the errors of a missing name.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/path_open.h"
#include "support/deep_tree.h"
#include "support/temp_dir.h"

namespace kelvash {
namespace {

// What the descriptor of path is: its inode, or -errno.
long long InodeOf(const std::string& path, int flags = O_RDONLY | O_CLOEXEC)
{
    const int fd = posix::OpenAnyPath(path, flags);
    if (fd < 0) return -errno;
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    return static_cast<long long>(st.st_ino);
}

TEST(OpenAnyPath, LongPathsResolveAsTheWholePathWould)
{
    testing::TempDir dir;
    testing::DeepTree deep(dir.Path().string(), 25);
    const std::string file = deep.Write("f.txt", "abc");
    const std::string folder = deep.Deepest();
    ASSERT_GE(folder.size(), size_t{PATH_MAX});
    // A link near the top that leads back to the base folder.
    const std::string top = deep.Base() + "/" + std::string(200, 'd');
    ASSERT_EQ(::symlink("..", (top + "/up").c_str()), 0);
    const std::string viaLink = top + "/up" + folder.substr(deep.Base().size()) + "/f.txt";

    struct stat st {};
    ASSERT_EQ(posix::StatAnyPath(file, st), 0);
    const long long inode = static_cast<long long>(st.st_ino);
    EXPECT_EQ(st.st_size, 3);
    EXPECT_EQ(InodeOf(file), inode);
    EXPECT_EQ(InodeOf(viaLink), inode);
    std::string doubled = file;
    doubled.insert(deep.Base().size(), "//");
    EXPECT_EQ(InodeOf(doubled), inode);
    EXPECT_GE(InodeOf(folder + "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0);
    EXPECT_EQ(InodeOf(folder + "/missing"), -ENOENT);
    EXPECT_EQ(InodeOf(folder + "/f.txt/x"), -ENOTDIR);
    ::unlink((top + "/up").c_str());
}

TEST(OpenAnyPath, NameLongerThanTheLimitIsRefused)
{
    EXPECT_EQ(InodeOf("/" + std::string(PATH_MAX + 10, 'x')), -ENAMETOOLONG);
    struct stat st {};
    EXPECT_EQ(posix::StatAnyPath("/tmp/" + std::string(300, 'x'), st), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

}  // namespace
}  // namespace kelvash
