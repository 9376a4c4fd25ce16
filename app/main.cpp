// Program entry: the application object, the main window, the message loop.
#include <QApplication>
#include <QFileInfo>
#include <QToolTip>

#include "app/main_form.h"
#include "platform/posix/settings_location.h"
#include "platform/qt/application_texts.h"
#include "platform/qt/fonts.h"
#include "platform/qt/interface_language.h"
#include "platform/qt/termination_signals.h"
#include "platform/qt/user_dialogs.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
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
    // The names as the shell passed them (Qt has taken out its own options).
    for (int i = 1; i < argc; ++i) setup.arguments.emplace_back(argv[i]);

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
