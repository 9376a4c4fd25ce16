// Files the window has read whole are not read again while unchanged: an
// add with "新規取得" unticked reads only the new files, going back to an
// algorithm and comparing a listed file read nothing, and a file changed
// or gone since is read (or found missing) again. The files the digests
// open are counted through the read watch.
#include <QCheckBox>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/open_count.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using Opened = std::map<std::string, int>;

class KnownDigestsTest : public WindowTest {
protected:
    // A file last written an hour ago: its digest may be kept (one written
    // just now is read every time).
    std::string Settled(const std::string& name, const std::string& content)
    {
        const std::string p = Write(name, content);
        Age(p);
        return p;
    }
    static void Age(const std::string& p)
    {
        std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    void NewList(bool on) { Find<QCheckBox>("chk1")->setChecked(on); }

    testing::OpenCount opens;
};

TEST_F(KnownDigestsTest, AnAddReadsOnlyTheNewFilesAndKnownOnesStayAsTheyWere)
{
    const std::string big = Settled("big.bin", std::string(size_t{4} << 20, 'x'));
    const std::string a = Settled("a.txt", "abc");
    const std::string c = Settled("c.txt", "123456789");
    Open();
    Show();
    NewList(false);

    DropFiles({big, a});
    EXPECT_EQ(opens.Take(), (Opened{{big, 1}, {a, 1}}));
    const std::string bigCrc = Column(clHash)[0];

    DropFiles({c});
    EXPECT_EQ(opens.Take(), (Opened{{c, 1}})) << "one small file added reads that file only";
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{bigCrc, "352441C2", "CBF43926"}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{std::to_string(size_t{4} << 20), "3", "9"}));

    DropFiles({a});
    EXPECT_TRUE(opens.Take().empty()) << "a file listed again";
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{bigCrc, "352441C2", "CBF43926", "352441C2"}));

    // Ticked, an add still replaces the list; what is known is not read.
    NewList(true);
    DropFiles({c});
    EXPECT_TRUE(opens.Take().empty());
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"CBF43926"}));
}

TEST_F(KnownDigestsTest, GoingBackToAnAlgorithmAndComparingReadNothingKnown)
{
    const std::string a = Settled("a.txt", "abc");
    const std::string b = Settled("b.txt", "123456789");
    WriteSettings("[SUBCONFIG]\r\nCOMPCHK=1\r\n");  // every row compared
    Open({a, b});
    Show();
    EXPECT_EQ(opens.Take(), (Opened{{a, 1}, {b, 1}}));

    ChooseAlgorithm(5);  // SHA256: not known yet
    EXPECT_EQ(opens.Take(), (Opened{{a, 1}, {b, 1}}));
    const std::vector<std::string> sha256 = Column(clHash);
    EXPECT_EQ(sha256[0], "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");

    ChooseAlgorithm(0);
    EXPECT_TRUE(opens.Take().empty()) << "back to CRC-32";
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"352441C2", "CBF43926"}));
    ChooseAlgorithm(5);
    EXPECT_TRUE(opens.Take().empty()) << "back to SHA256";
    EXPECT_EQ(Column(clHash), sha256);

    // A listed file dropped on the comparison field, and a copy of it that
    // was never read.
    DropFiles({b}, Find<QLineEdit>("DiffEdit"));
    EXPECT_TRUE(opens.Take().empty());
    EXPECT_TRUE(Find<QLineEdit>("DiffEdit")->text().endsWith(QStringLiteral("は一致しました。")))
        << Find<QLineEdit>("DiffEdit")->text().toStdString();
    const std::string copy = Settled("copy.txt", "abc");
    DropFiles({copy}, Find<QLineEdit>("DiffEdit"));
    EXPECT_EQ(opens.Take(), (Opened{{copy, 1}}));
    EXPECT_TRUE(Find<QLineEdit>("DiffEdit")->text().endsWith(QStringLiteral("は一致しました。")))
        << Find<QLineEdit>("DiffEdit")->text().toStdString();
}

// A listed file written since, or grown, is read again at the next fill;
// one deleted since shows no digest, not the one it had.
TEST_F(KnownDigestsTest, AFileChangedOrGoneSinceIsNotShownWithItsOldDigest)
{
    const std::string same = Settled("same.txt", "abc");
    const std::string grown = Settled("grown.txt", "abc");
    const std::string rewritten = Settled("rewritten.txt", "abc");
    const std::string gone = Settled("gone.txt", "abc");
    Open();
    Show();
    NewList(false);
    ChooseAlgorithm(1);  // MD-5: a file that cannot be opened ends its own row only
    DropFiles({same, grown, rewritten, gone});
    opens.Take();

    std::ofstream(grown, std::ios::app) << "d";
    Age(grown);
    std::ofstream(rewritten, std::ios::trunc) << "xyz";
    std::filesystem::last_write_time(rewritten, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    std::filesystem::remove(gone);
    const std::string added = Settled("added.txt", "");
    dialogs_.shown.clear();
    DropFiles({added});

    EXPECT_EQ(opens.Take(), (Opened{{grown, 1}, {rewritten, 1}, {gone, 1}, {added, 1}}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"900150983CD24FB0D6963F7D28E17F72",
                                                        "E2FC714C4727EE9395F324CD2E7F331F",
                                                        "D16FB36F0911F878998C136191AF705E", "",
                                                        "D41D8CD98F00B204E9800998ECF8427E"}));
    EXPECT_EQ(Column(clSize)[1], "4");
}

}  // namespace
}  // namespace kelvash::test
