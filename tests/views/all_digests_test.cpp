// The detail window's box of every algorithm's digest: one read of the
// file gives what each algorithm alone gives, or the read's error and no
// digest; each digest copies on its own; a stop or closing ends the read.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <cerrno>
#include <filesystem>

#include "app/window_fixture.h"
#include "core/digest_outcome.h"
#include "digest/algorithms.h"
#include "digest/file_digest.h"
#include "support/temp_dir.h"
#include "views/all_digests_part.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

QString Name(const char* what, const Algorithm& a)
{
    return QLatin1String(what) + QString::fromLatin1(a.cliName.data(), static_cast<qsizetype>(a.cliName.size()));
}

views::DetailSource Row(const std::string& path)
{
    views::DetailSource row;
    row.path = path;
    return row;
}

class AllDigestsTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    template <class W>
    W* Find(QWidget& in, const QString& name)
    {
        W* w = in.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    QString Field(views::TViewForm& form, const Algorithm& a)
    {
        return Find<QLineEdit>(form, Name("AllDigest_", a))->text();
    }
    // Clicks the box's button and waits for the read to end.
    void Compute(views::TViewForm& form)
    {
        form.AllDigests->SetExpanded(true);
        Find<QPushButton>(form, QStringLiteral("AllDigestsStart"))->click();
        ASSERT_TRUE(form.AllDigests->Running());
        QElapsedTimer clock;
        clock.start();
        while (form.AllDigests->Running() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(form.AllDigests->Running());
    }
    QString Status(views::TViewForm& form) { return Find<QLabel>(form, QStringLiteral("AllDigestsStatus"))->text(); }

    testing::TempDir dir;
};

TEST_F(AllDigestsTest, EveryAlgorithmAsItGivesAlone)
{
    // Small, empty, and large enough to be read through a mapping.
    std::string large(9 << 20, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 + (i >> 12));
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"abc", "abc"}, {"empty", ""}, {"large", large}};
    DigestEngines engines;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.name, c.content);
        views::TViewForm form(Row(path));
        for (const Algorithm& a : Algorithms()) EXPECT_EQ(Field(form, a), QString());
        Compute(form);
        EXPECT_EQ(Status(form), QString());
        for (const Algorithm& a : Algorithms()) {
            const DigestResult alone = engines.FileDigest(path, a.id);
            ASSERT_FALSE(alone.text.empty());
            EXPECT_EQ(Field(form, a), QString::fromStdString(alone.text)) << a.cliName;
        }
    }
}

TEST_F(AllDigestsTest, EachDigestCopiesOnItsOwn)
{
    const std::string path = dir.Write("a.txt", "hello");
    views::TViewForm form(Row(path));
    for (const Algorithm& a : Algorithms()) EXPECT_FALSE(Find<QToolButton>(form, Name("CopyDigest_", a))->isEnabled());
    Compute(form);
    for (const Algorithm& a : Algorithms()) {
        auto* copy = Find<QToolButton>(form, Name("CopyDigest_", a));
        ASSERT_TRUE(copy->isEnabled());
        QApplication::clipboard()->clear();
        copy->click();
        EXPECT_EQ(QApplication::clipboard()->text(), Field(form, a)) << a.cliName;
    }
    // The last click copied the last row, not the first.
    EXPECT_NE(QApplication::clipboard()->text(), Field(form, Algorithms()[0]));
}

// Opened, the box makes the window taller by what it needs: the digest
// field above keeps its height (grown to the window's whole size hint, it
// took most of the new room).
TEST_F(AllDigestsTest, OpeningTheBoxGrowsTheWindowNotTheDigestField)
{
    views::TViewForm form(Row(dir.Write("a.txt", "hello")));
    form.show();
    QApplication::processEvents();
    auto* digest = form.findChild<QPlainTextEdit*>();
    ASSERT_NE(digest, nullptr);
    const int digestHeight = digest->height(), windowHeight = form.height();
    form.AllDigests->Header()->click();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(digest->height(), digestHeight);
    EXPECT_GT(form.height(), windowHeight);
    EXPECT_GE(form.AllDigests->height(), form.AllDigests->minimumSizeHint().height());
}

TEST_F(AllDigestsTest, AReadThatFailsShowsItsErrorAndNoDigest)
{
    const struct {
        const char* name;
        std::string path;
        int err;
    } cases[] = {
        {"missing", (dir.Path() / "gone").string(), ENOENT},
        {"folder", dir.Path().string(), EISDIR},
        {"fails part-way", "/proc/self/mem", EIO},  // its first read fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        views::TViewForm form(Row(c.path));
        Compute(form);
        EXPECT_EQ(Status(form), QString::fromStdString(FailureText(FailureCodeFromErrno(c.err))));
        for (const Algorithm& a : Algorithms()) {
            EXPECT_EQ(Field(form, a), QString()) << a.cliName;
            EXPECT_FALSE(Find<QToolButton>(form, Name("CopyDigest_", a))->isEnabled());
        }
    }
}

TEST_F(AllDigestsTest, AStopOrClosingEndsTheRead)
{
    const std::string path = dir.Write("big", std::string(32 << 20, 'x'));
    {
        views::TViewForm form(Row(path));
        auto* start = Find<QPushButton>(form, QStringLiteral("AllDigestsStart"));
        const QString startCaption = start->text();
        start->click();
        ASSERT_TRUE(form.AllDigests->Running());
        EXPECT_NE(start->text(), startCaption);
        start->click();  // the same button stops
        EXPECT_FALSE(form.AllDigests->Running());
        EXPECT_EQ(start->text(), startCaption);
        EXPECT_EQ(Status(form), QStringLiteral("中止しました"));
        // What the read had queued shows nothing now.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const Algorithm& a : Algorithms()) EXPECT_EQ(Field(form, a), QString());

        // It starts again after a stop.
        Compute(form);
        EXPECT_FALSE(Field(form, Algorithms()[0]).isEmpty());
    }
    views::TViewForm form(Row(path));
    Find<QPushButton>(form, QStringLiteral("AllDigestsStart"))->click();
    ASSERT_TRUE(form.AllDigests->Running());
    form.done(0);
    EXPECT_FALSE(form.AllDigests->Running());
}

}  // namespace
}  // namespace kelvash::test
