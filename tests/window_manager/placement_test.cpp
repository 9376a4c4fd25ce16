// The main window's placement under a real window manager (openbox on Xvfb,
// started by run_under_openbox.sh): the normal rectangle stored in the
// settings file comes back exactly, whatever the state the window quit in.
// openbox draws a frame of 1, 20, 1 and 5 pixels around a normal window and
// a title bar alone around a maximized one, which the offscreen platform
// cannot show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_form.h"
#include "core/settings_file.h"
#include "support/temp_dir.h"
#include "tests/app/window_fixture.h"
#include "window_manager/window_manager_state.h"
#include "window_manager/xcb_app.h"

namespace kelvash::test {
namespace {

// The frame as the window manager has it now (the widget learns late).
QRect Frame(const QWidget& w) { return w.geometry().marginsAdded(w.windowHandle()->frameMargins()); }
bool Framed(const QWidget& w) { return Frame(w) != w.geometry(); }

// The outer rectangle of the stored normal position.
struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
}

class PlacementUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display with a window manager: run through run_under_openbox.sh";
        XcbApp();
        settings_ = (dir_.Path() / "kelvash.ini").string();
    }

    void TearDown() override { form_.reset(); }

    void Store(const Rect& r, int state)
    {
        TIniSettings file(settings_);
        file.WriteInteger("FORMCONST", "MAINFORM.left", r.left);
        file.WriteInteger("FORMCONST", "MAINFORM.top", r.top);
        file.WriteInteger("FORMCONST", "MAINFORM.width", r.right);
        file.WriteInteger("FORMCONST", "MAINFORM.height", r.bottom);
        file.WriteInteger("FORMCONST", "MAINFORM.state", state);
        file.WriteBool("SUBCONFIG", "QUITCHK", true);
        ASSERT_TRUE(file.Flush());
    }

    Rect Stored() const
    {
        const TIniSettings file(settings_);
        return {file.ReadInteger("FORMCONST", "MAINFORM.left", -1), file.ReadInteger("FORMCONST", "MAINFORM.top", -1),
                file.ReadInteger("FORMCONST", "MAINFORM.width", -1),
                file.ReadInteger("FORMCONST", "MAINFORM.height", -1)};
    }
    int StoredState() const { return TIniSettings(settings_).ReadInteger("FORMCONST", "MAINFORM.state", -1); }

    // Starts the window as the program does and waits until the window
    // manager has shown it in the state asked for.
    app::TMainForm& Start()
    {
        app::MainFormSetup setup;
        setup.settingsPath = settings_;
        setup.dialogs = &dialogs_;
        form_ = std::make_unique<app::TMainForm>(std::move(setup));
        form_->show();
        const bool maximized = form_->isMaximized();
        EXPECT_TRUE(WaitFor([&] {
            return form_->isVisible() && Framed(*form_) &&
                   (!maximized || Frame(*form_).size() == form_->screen()->availableGeometry().size());
        })) << "the window was not shown";
        return *form_;
    }

    void Quit()
    {
        form_->findChild<QAbstractButton*>(QStringLiteral("qExit"))->click();
        form_.reset();
    }

    static QRect AsQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

    testing::TempDir dir_;
    std::string settings_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<app::TMainForm> form_;
};

// Taller than the least size the fourteen algorithms ask.
const Rect kStored{100, 50, 600, 520};

TEST_F(PlacementUnderWindowManager, QuittingMaximizedAgainAndAgainKeepsTheNormalRectangle)
{
    Store(kStored, 2);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        Start();
        EXPECT_TRUE(form_->isMaximized());
        Quit();
        EXPECT_EQ(Stored(), kStored);
        EXPECT_EQ(StoredState(), 2);
    }
}

// Restored by the program (showNormal) and by the window manager (its
// title-bar button or key, which the window hears of only afterwards).
// Each restore is tried several times: a late fit went wrong now and then.
struct RestoreWay {
    const char* name;
    void (*restore)(QWidget&);
};

const RestoreWay kRestoreWays[] = {
    {"by the program", [](QWidget& w) { w.showNormal(); }},
    {"by the window manager",
     [](QWidget& w) {
         AskWindowManager(w, false, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
     }},
};

TEST_F(PlacementUnderWindowManager, AWindowOpenedMaximizedRestoresToTheStoredRectangle)
{
    for (const RestoreWay& way : kRestoreWays) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(way.name) + ", run " + std::to_string(run + 1));
            Store(kStored, 2);
            app::TMainForm& form = Start();
            ASSERT_TRUE(form.isMaximized());
            way.restore(form);
            EXPECT_TRUE(WaitFor([&] { return !form.isMaximized() && Frame(form) == AsQRect(kStored); }))
                << "frame " << Frame(form).x() << ", " << Frame(form).y() << " " << Frame(form).width() << " x "
                << Frame(form).height();
            Quit();
            EXPECT_EQ(Stored(), kStored);
            EXPECT_EQ(StoredState(), 0);
        }
    }
}

// Always on top on and off, from the button and from the menu item, three
// starts in a row: the window stays where it is and as large, the window
// manager keeps it above others meanwhile, and the quit stores the
// rectangle it started with.
TEST_F(PlacementUnderWindowManager, AlwaysOnTopKeepsThePlacement)
{
    Store(kStored, 0);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        app::TMainForm& form = Start();
        ASSERT_TRUE(WaitFor([&] { return Frame(form) == AsQRect(kStored); }));
        for (const bool fromMenu : {false, true}) {
            for (const bool on : {true, false}) {
                SCOPED_TRACE(std::string(fromMenu ? "menu item" : "button") + (on ? ", on" : ", off"));
                // The menu item is the tool bar's context menu's, as the
                // user finds it.
                if (fromMenu)
                    std::unique_ptr<QMenu>(form.createPopupMenu())->actions().at(0)->trigger();
                else
                    form.findChild<QAbstractButton*>(QStringLiteral("btn3"))->click();
                EXPECT_TRUE(WaitFor([&] { return HasWindowManagerState(form, "_NET_WM_STATE_ABOVE") == on; }));
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(Frame(form), AsQRect(kStored))
                    << "frame " << Frame(form).x() << ", " << Frame(form).y() << " " << Frame(form).width()
                    << " x " << Frame(form).height();
            }
        }
        Quit();
        EXPECT_EQ(Stored(), kStored);
    }
}

TEST_F(PlacementUnderWindowManager, TheNormalRectangleSurvivesAMaximizeByTheUser)
{
    Store(kStored, 0);
    app::TMainForm& form = Start();
    EXPECT_TRUE(WaitFor([&] { return Frame(form) == AsQRect(kStored); }));
    form.showMaximized();
    EXPECT_TRUE(WaitFor([&] { return form.isMaximized(); }));
    Quit();
    EXPECT_EQ(Stored(), kStored);
    EXPECT_EQ(StoredState(), 2);

    // And once more through a maximized start and a normal quit.
    Start();
    form_->showNormal();
    EXPECT_TRUE(WaitFor([&] { return !form_->isMaximized() && Frame(*form_) == AsQRect(kStored); }));
    Quit();
    EXPECT_EQ(Stored(), kStored);
    EXPECT_EQ(StoredState(), 0);
}

}  // namespace
}  // namespace kelvash::test
