// Writing the settings file at once (Flush), for the main window and the
// settings dialog alike.
#pragma once

#include "core/settings_file.h"

namespace kelvash::qt {
class IUserDialogs;
}

namespace kelvash::gui {

// Flushes settings; when the file cannot be written, the error box names it
// and the reason, and the result is false.
bool FlushOrReport(const TIniSettings& settings, qt::IUserDialogs& dialogs);

}  // namespace kelvash::gui
