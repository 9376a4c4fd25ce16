// The main window in the language of the locale: Japanese texts under a
// Japanese locale, English ones under any other, none of them cut.
#include <QMenuBar>
#include <QToolButton>

#include "gui/status_panes.h"

#include "support/interface_texts.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using WindowLanguage = InEachLanguage<WindowTest>;

// Under English, every visible text is checked for Japanese. Under Japanese, only one known
// caption has to be present.
TEST_P(WindowLanguage, EveryTextIsInTheLanguage)
{
    app::TMainForm& form = Open();
    const QStringList texts = VisibleTexts(form);
    if (English()) {
        for (const QString& t : texts) EXPECT_FALSE(HasJapanese(t)) << qPrintable(t);
    } else {
        EXPECT_TRUE(texts.contains(QStringLiteral("前面表示")));
    }
    QStringList menus;
    for (const QAction* a : form.menuBar()->actions()) menus << a->text();
    // Each top-level caption carries its & mnemonic in both languages.
    EXPECT_EQ(menus, English() ? QStringList({"&File", "&Rows", "&More", "&Quit"})
                               : QStringList({"ファイル (&F)", "処理 (&R)", "その他 (&A)", "終了 (&X)"}));
    EXPECT_EQ(Find<QToolButton>("btn1")->toolTip(), English() ? QStringLiteral("Copy selection") : QStringLiteral("現在の選択をクリップボードへ"));
    EXPECT_EQ(GridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              English() ? QStringLiteral("File name") : QStringLiteral("ファイル名"));
    // The title is the same in both languages.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kelvash v2"));
}

TEST_P(WindowLanguage, StatusTextsAndBoxesFollow)
{
    Open();
    EXPECT_EQ(StatusPane()->Text(),
              English() ? QStringLiteral("Checked rows are compared") : QStringLiteral("チェック データが比較対象です"));
    // Pressing btn3 twice turns always-on-top on and then off again, so later tests start from the
    // same state.
    Press("btn3");
    EXPECT_EQ(StatusPane()->Text(), English() ? QStringLiteral(" Always on top.") : QStringLiteral(" 最前面に表示します。"));
    Press("btn3");
    // When the quit question is answered No, the window stays open, and the question is the last
    // box shown.
    dialogs_.answerYes = false;
    Find<QToolButton>("qExit")->click();
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().text,
              English() ? QStringLiteral("Quit Kelvash?") : QStringLiteral("アプリケーションを終了していいですか?"));
}

TEST_P(WindowLanguage, NoCaptionIsCut)
{
    app::TMainForm& form = Open();
    // The window is shown and its events processed so that layouts have real sizes before CutTexts
    // measures the captions.
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(form), QStringList());
}

// Each TEST_P runs once for every language that BothLanguages gives, and LanguageName names each
// run.
INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguage, BothLanguages(), LanguageName);

}  // namespace
}  // namespace kelvash::test
