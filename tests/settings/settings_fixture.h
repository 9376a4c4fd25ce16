// The settings windows' tests: a main window whose user folders (HOME,
// XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DATA_DIRS) lie in the test's own folder.
#pragma once

#include <QComboBox>
#include <cstdlib>
#include <map>

#include "app/window_fixture.h"
#include "core/shortcuts.h"
#include "gui/status_panes.h"
#include "settings/config_form.h"

namespace kelvash::test {

class SettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"}) {
            const char* old = std::getenv(name);
            savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        home_ = Path("home");
        std::filesystem::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", Path("system").c_str(), 1);  // no installed icon
    }

    void TearDown() override
    {
        dialog_.reset();
        WindowTest::TearDown();
        for (const auto& [name, value] : savedEnv_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // A new settings dialog of the main window (opened first if need be).
    settings::TConfigForm& OpenDialog()
    {
        if (!form_) Open();
        dialog_.reset();
        dialog_ = std::make_unique<settings::TConfigForm>(*form_);
        return *dialog_;
    }

    // Chooses an item of the place list as the user does.
    void Choose(int item)
    {
        dialog_->RunAsComb->setCurrentIndex(item);
        emit dialog_->RunAsComb->activated(item);
    }

    std::string SendToPath() const { return Path("data/applications/kelvash-sendto.desktop"); }
    std::string PlacePath(ShortcutPlace place) const
    {
        return ShortcutPath(place, posix::UserEnvironment::Current());
    }
    std::string StatusText() const { return dialog_->StsText1->Text().toStdString(); }

    std::string home_;
    std::unique_ptr<settings::TConfigForm> dialog_;

private:
    std::map<std::string, std::optional<std::string>> savedEnv_;
};

}  // namespace kelvash::test
