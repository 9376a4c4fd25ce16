// The main window opens the settings dialog and the About box from its tool
// buttons and its menu, modally, and releases them when they close.
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

#include "settings/about_box.h"
#include "tests/settings/settings_fixture.h"

namespace kelvash::test {
namespace {

class MainWindowEntryTest : public SettingsTest {
protected:
    // Runs open and notes the modal window it shows, closing it.
    QString ModalTitleOf(const std::function<void()>& open)
    {
        QString title;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                title = w->windowTitle();
                modal = w->isModal() && w->parentWidget() == form_.get();
                w->close();
            }
        });
        open();
        EXPECT_TRUE(modal) << title.toStdString();
        EXPECT_TRUE(form_->findChildren<settings::TConfigForm*>().isEmpty());
        EXPECT_TRUE(form_->findChildren<settings::TAboutBox*>().isEmpty());
        return title;
    }

    QAction* MenuAction(const QString& text)
    {
        for (QAction* menu : form_->menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == text) return a;
        return nullptr;
    }
};

TEST_F(MainWindowEntryTest, ToolButtonsAndMenuItemsOpenTheWindows)
{
    Open();
    ASSERT_TRUE(Find<QToolButton>("Config1")->isEnabled());
    ASSERT_TRUE(Find<QToolButton>("About1")->isEnabled());
    EXPECT_EQ(ModalTitleOf([&] { Find<QToolButton>("Config1")->click(); }), QStringLiteral("設定"));
    EXPECT_EQ(ModalTitleOf([&] { Find<QToolButton>("About1")->click(); }), QStringLiteral("バージョン情報"));
    QAction* settingsItem = MenuAction(QStringLiteral("設定 (&S)"));
    QAction* versionItem = MenuAction(QStringLiteral("バージョン情報 (&V)"));
    ASSERT_TRUE(settingsItem && versionItem);
    EXPECT_EQ(ModalTitleOf([&] { settingsItem->trigger(); }), QStringLiteral("設定"));
    EXPECT_EQ(ModalTitleOf([&] { versionItem->trigger(); }), QStringLiteral("バージョン情報"));
}

}  // namespace
}  // namespace kelvash::test
