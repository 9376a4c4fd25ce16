/*
 * Writes the settings file; on failure shows an error naming the file and the reason, and returns
 * false. Success shows nothing and returns true.
 */
#include "app/settings_flush.h"

#include <QCoreApplication>

#include "app/display_string.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::app {

bool FlushOrReport(const TIniSettings& settings, qt::IUserDialogs& dialogs)
{
    std::string error;
    if (settings.Flush(&error)) return true;
    dialogs.Error(nullptr, QCoreApplication::translate("kelvash::app::TMainForm", "設定ファイルを書き込めません: %1\n%2")
                               .arg(DisplayString(settings.FileName()), DisplayString(error)));
    return false;
}

}  // namespace kelvash::app
