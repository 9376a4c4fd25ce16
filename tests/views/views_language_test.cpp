// The comparison and detail windows in English: no Japanese text left,
// no caption cut.
#include <QElapsedTimer>
#include <QPushButton>
#include <QGroupBox>
#include <QToolButton>

#include "app/window_fixture.h"
#include "views/collapsible_box.h"
#include "platform/qt/interface_language.h"
#include "support/interface_texts.h"
#include "views/all_digests_part.h"
#include "views/diff_view.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

// Each test starts the application and switches the interface to English; TearDown takes that
// language out again, so later tests in the same process get the default language back.
class ViewsInEnglish : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        qt::UseInterfaceLanguage(texts::Language::English);
    }
    void TearDown() override { qt::TakeOutInterfaceLanguage(); }
};

TEST_F(ViewsInEnglish, ComparisonWindow)
{
    ComparisonRecord record;
    record.SourcePath = "/no/such/a.bin";
    // A pasted target has no path, so its name field shows the words for a pasted value instead of
    // a file name.
    record.TargetPasted = true;
    record.SourceDigest = "AAAA";
    record.TargetDigest = "BBBB";
    record.AlgorithmCaption = "SHA256";
    views::TDiffView view(record);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Comparison"));
    EXPECT_EQ(view.DigestBox->title(), QStringLiteral("Hashes (SHA256)"));
    EXPECT_EQ(view.Edit2->text(), QStringLiteral("Pasted value"));
    // Every visible text is checked for Japanese before showing, and cut captions only after the
    // window is shown and laid out, since widths are fixed only then.
    for (const QString& t : VisibleTexts(view)) EXPECT_FALSE(HasJapanese(t)) << qPrintable(t);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(view), QStringList());
}

TEST_F(ViewsInEnglish, DetailWindow)
{
    // The braces fill the source's path, size, digest and algorithm in that order; the algorithm
    // SHA256 is what puts the name into the hash box's caption.
    views::TViewForm view({"/no/such/file.bin", "42", "ABCD", "SHA256"});
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Details"));
    EXPECT_EQ(view.HashBox->Header()->text(), QStringLiteral("Hash (SHA256)"));
    EXPECT_EQ(view.AllDigests->Header()->text(), QStringLiteral("All digests"));
    // Opened so the start button and the status line take part in the texts checked below.
    view.AllDigests->SetExpanded(true);
    // The read's error too (the file is gone).
    view.findChild<QPushButton*>(QStringLiteral("AllDigestsStart"))->click();
    QElapsedTimer clock;
    clock.start();
    while (view.AllDigests->Running() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("AllDigestsStatus"))->text().isEmpty());
    for (const QString& t : VisibleTexts(view)) EXPECT_FALSE(HasJapanese(t)) << qPrintable(t);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(view), QStringList());
}

}  // namespace
}  // namespace kelvash::test
