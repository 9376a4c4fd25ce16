/*
 * Writes the settings file at once and reports a failed write in an error box.
 */
#include "gui/settings_flush.h"

#include <QCoreApplication>

#include "gui/display_string.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::gui {

bool FlushOrReport(const TIniSettings& settings, qt::IUserDialogs& dialogs)
{
    std::string error;
    if (settings.Flush(&error)) return true;
    // The message is looked up under the main window's translation context whichever window calls,
    // and the box gets no parent widget.
    dialogs.Error(nullptr, QCoreApplication::translate("kelvash::app::TMainForm", "設定ファイルを書き込めません: %1\n%2")
                               .arg(DisplayString(settings.FileName()), DisplayString(error)));
    return false;
}

}  // namespace kelvash::gui
