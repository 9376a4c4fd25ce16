// What the dialogs may ask of the main window, so that they build on this
// layer alone: the window that owns them, its settings file and boxes, and
// the two options the settings dialog changes at once.
#pragma once

class QWidget;

namespace kelvash {
class TIniSettings;
}

namespace kelvash::qt {
class IUserDialogs;
}

namespace kelvash::gui {

class IMainWindowPort {
public:
    virtual ~IMainWindowPort() = default;

    // The owner of the dialogs: they open over it.
    virtual QWidget* Window() = 0;
    // The in-memory settings file (IniSet1), written by Flush.
    virtual TIniSettings& Settings() = 0;
    // Message boxes and the error box.
    virtual qt::IUserDialogs& Dialogs() = 0;

    // The options of the settings dialog, acting on the window at once.
    virtual void SetQuitNoConfirm(bool on) = 0;
    virtual void SetCompareAllRows(bool all) = 0;
    // The comparison scope in the status bar.
    virtual void ShowCompareScope(bool all) = 0;
    // Digests shown and written out with lower-case digits (a-f), as the
    // sum tools print them; upper case when off.
    virtual void SetLowerCaseDigests(bool lower) = 0;
};

// The settings key of that option, in section SUBCONFIG; missing: off.
inline constexpr char kLowerCaseKey[] = "LOWERCHK";

}  // namespace kelvash::gui
