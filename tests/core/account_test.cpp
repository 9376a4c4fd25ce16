// The owner name of the About box: the full name of the passwd entry.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "platform/posix/account.h"

namespace kelvash {
namespace {

TEST(AccountTest, TheFullNameIsTheFirstFieldOfTheComment)
{
    struct Case {
        const char* gecos;
        const char* name;
    };
    const Case cases[] = {
        {"", ""},
        {"Taro Yamada", "Taro Yamada"},
        {"山田 太郎,Room 5,0123,4567,other", "山田 太郎"},
        {",Room 5,,", ""},
        {"Name,", "Name"},
    };
    for (const Case& c : cases) EXPECT_EQ(posix::FullNameFromGecos(c.gecos), c.name) << c.gecos;
}

TEST(AccountTest, TheCurrentUserIsLookedUpByUserId)
{
    const passwd* pw = ::getpwuid(::getuid());
    if (!pw) GTEST_SKIP() << "this user has no passwd entry";
    EXPECT_EQ(posix::CurrentUserFullName(), posix::FullNameFromGecos(pw->pw_gecos ? pw->pw_gecos : ""));
}

}  // namespace
}  // namespace kelvash
