// Program entry: the program's own options, the application object, the
// main window, the message loop.
#include <QFileInfo>
#include <QToolTip>
#include <new>

#include "app/command_line.h"
#include "app/main_form.h"
#include "gui/lack_of_memory.h"
#include "platform/posix/settings_location.h"
#include "platform/qt/application_texts.h"
#include "platform/qt/fonts.h"
#include "platform/qt/interface_language.h"
#include "platform/qt/termination_signals.h"
#include "platform/qt/user_dialogs.h"
#include "translations/translate.h"

namespace {

int RunWindow(int argc, char** argv)
{
    kelvash::gui::TApplication application(argc, argv);
    // Lets the desktop match the window with the menu entry kelvash.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvash"));
    // Japanese for a Japanese locale, English for every other.
    const kelvash::texts::Language language = kelvash::qt::LanguageOfSession();
    kelvash::qt::UseInterfaceLanguage(language);
    kelvash::qt::QuitOnTerminationSignals();
    if (language == kelvash::texts::Language::Japanese) {
        kelvash::qt::InstallFontSubstitutes();
        QApplication::setFont(kelvash::qt::WindowFont());
        QToolTip::setFont(kelvash::qt::WindowFont());
    }

    const std::string program = kelvash::posix::ProgramFilePath();
    const QString programName = QFileInfo(QFile::decodeName(program.empty() ? argv[0] : program.c_str())).fileName();
    kelvash::qt::QtUserDialogs dialogs(kelvash::qt::ApplicationTitle(programName));

    kelvash::app::MainFormSetup setup;
    setup.settingsPath = kelvash::posix::SettingsFilePath();
    setup.dialogs = &dialogs;
    // The names the shell passed (Qt has taken out its own options), as
    // full paths.
    kelvash::app::StartNames start = kelvash::app::StartNamesOf(argc, argv);
    setup.arguments = std::move(start.names);
    setup.checkFile = std::move(start.checkFile);

    kelvash::app::TMainForm form(std::move(setup));
    // A signal while the window is being made ends the program before it
    // shows (the names given are filled once the event loop runs).
    kelvash::qt::SetTerminationHandler([&form] { form.EndOnSignal(); });
    if (kelvash::qt::TerminationRequested()) return 0;
    form.show();
    const int status = application.exec();
    kelvash::qt::SetTerminationHandler(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // The language of the texts printed before Qt is there (the window
        // chooses it again, the same way).
        kelvash::texts::SetLanguage(kelvash::texts::LanguageFor(kelvash::texts::UiLanguagesFromEnvironment()));
        // Read before Qt, which needs a display and takes options of its own.
        const kelvash::app::StartAction action = kelvash::app::ActionOf(argc, argv);
        if (action != kelvash::app::StartAction::OpenWindow) return kelvash::app::PrintAndEnd(action);
        return RunWindow(argc, argv);
    } catch (const std::bad_alloc&) {
        kelvash::gui::EndForLackOfMemory();
    }
}
