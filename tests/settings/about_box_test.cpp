// The About box: fixed texts, the owner name read at every opening, the
// engines in use, the picture.
#include <QLabel>
#include <QPushButton>

#include "digest/engines_in_use.h"
#include "settings/about_box.h"
#include "settings_fixture.h"

namespace kelvash::test {
namespace {

class AboutBoxTest : public SettingsTest {};

TEST_F(AboutBoxTest, ShowsTheTitleVersionAndEngines)
{
    // The owner callback returns an empty name; only the fixed texts, the size and the picture are
    // checked.
    settings::TAboutBox box(nullptr, [] { return std::string(); });
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Kelvash v2"));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("製品名"));
    EXPECT_EQ(box.Version->text(), QStringLiteral("バージョン   2.0.0"));
    // Every engine the digest code reports must appear as "algorithm implementation" somewhere in
    // the Engines text.
    for (const EngineInUse& e : EnginesInUse()) {
        const QString item = QString::fromStdString(e.algorithm + " " + std::string(e.implementation));
        EXPECT_TRUE(box.Engines->text().contains(item)) << item.toStdString();
    }
    EXPECT_EQ(box.size(), QSize(368, 251));
    EXPECT_EQ(box.Image1->size(), QSize(93, 213));
    const QImage picture = box.Image1->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    // (46, 100) lies near the middle of the 93 by 213 picture.
    EXPECT_NE(picture.pixelColor(46, 100).alpha(), 0);  // drawn, not blank

    // The whole picture shows, above the button strip.
    box.show();
    // Lets the layout run so the positions mapped below are final.
    QApplication::processEvents();
    const QRect shown(box.Image1->mapTo(&box, QPoint(0, 0)), box.Image1->size());
    EXPECT_TRUE(box.rect().contains(shown));
    // The picture must end at or above the top of the widget that holds the close button.
    EXPECT_LE(shown.bottom(), box.Btn1->parentWidget()->geometry().top());
}

TEST_F(AboutBoxTest, TheOwnerNameIsReadAtEveryOpening)
{
    // "caf\xe9" is not valid UTF-8, so the label shows U+FFFD in place of that byte.
    std::vector<std::string> names = {"山田 太郎", "", "caf\xe9"};
    size_t asked = 0;
    // asked counts every call; at() throws if a box asks a fourth time.
    auto owner = [&] { return names.at(asked++); };
    const QString expected[] = {QStringLiteral("使用者名：山田 太郎"), QStringLiteral("使用者名："),
                                QStringLiteral("使用者名：caf\uFFFD")};
    for (const QString& text : expected) {
        settings::TAboutBox box(nullptr, owner);
        EXPECT_EQ(box.LUser->text(), text);
    }
    // One read per box: three boxes, three calls.
    EXPECT_EQ(asked, names.size());
}

TEST_F(AboutBoxTest, CloseButtonClosesTheBox)
{
    settings::TAboutBox box(nullptr, [] { return std::string("x"); });
    box.show();
    box.Btn1->click();
    EXPECT_FALSE(box.isVisible());
}

}  // namespace
}  // namespace kelvash::test
