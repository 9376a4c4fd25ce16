// The settings dialog and the About box in the language of the locale.
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>

#include "settings/about_box.h"
#include "support/interface_texts.h"
#include "tests/settings/settings_fixture.h"

namespace kelvash::test {
namespace {

using DialogLanguage = InEachLanguage<SettingsTest>;

TEST_P(DialogLanguage, SettingsDialogSpeaksItFitsAndWritesItsComment)
{
    settings::TConfigForm& dialog = OpenDialog();
    EXPECT_EQ(dialog.windowTitle(), English() ? QStringLiteral("Settings") : QStringLiteral("設定"));
    EXPECT_EQ(dialog.ComperChk->text(), English() ? QStringLiteral("Compare all rows") : QStringLiteral("比較は全データを対象"));
    if (English()) {
        for (const QString& t : VisibleTexts(dialog)) EXPECT_FALSE(HasJapanese(t)) << qPrintable(t);
    }
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(dialog), QStringList());

    // The desktop entry it writes carries its comment in the language.
    dialog.btn1->click();
    const std::string entry = ReadFile(dialog.LinkPath());
    EXPECT_NE(entry.find(English() ? "Comment=Kelvash v2 - compute and compare file hashes"
                                   : "Comment=Kelvash v2 - ファイルのハッシュを計算して比べるツール"),
              std::string::npos)
        << entry;
}

TEST_P(DialogLanguage, AboutBoxSpeaksIt)
{
    Open();
    settings::TAboutBox about(form_.get(), [] { return std::string("Tester"); });
    EXPECT_EQ(about.windowTitle(), English() ? QStringLiteral("About Kelvash") : QStringLiteral("バージョン情報"));
    if (English()) {
        for (const QString& t : VisibleTexts(about)) EXPECT_FALSE(HasJapanese(t)) << qPrintable(t);
    }

    // The engines fit the fixed box: under the credits, above the button
    // strip, no entry cut at the side; what does not show scrolls.
    about.show();
    QApplication::processEvents();
    EXPECT_EQ(about.size(), QSize(368, 251));
    const QRect list(about.EngineList->mapTo(&about, QPoint(0, 0)), about.EngineList->size());
    EXPECT_TRUE(about.rect().contains(list));
    EXPECT_GE(list.top(), about.Credits[3]->mapTo(&about, QPoint(0, about.Credits[3]->height())).y());
    EXPECT_LE(list.bottom(), about.Btn1->parentWidget()->geometry().top());
    EXPECT_GE(list.height(), 2 * about.Engines->fontMetrics().height());  // room for two lines at least
    EXPECT_LE(about.Engines->sizeHint().width(), about.EngineList->viewport()->width());
    EXPECT_GE(about.Engines->height(), about.Engines->sizeHint().height());
    // The other texts whole too (the engines' table is rich text, measured above).
    EXPECT_EQ(CutTexts(about).filter(QRegularExpression(QStringLiteral("^(?!<table)"))), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLanguage, BothLanguages(), LanguageName);

}  // namespace
}  // namespace kelvash::test
