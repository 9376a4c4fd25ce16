/*
 * Turns an exception taken from a failed command into an error box. Running out of memory ends the
 * program instead, because EndForLackOfMemory never returns. A failure while showing the box is
 * swallowed.
 */
#include "gui/command_guard.h"

#include <QCoreApplication>
#include <QString>

#include "gui/lack_of_memory.h"
#include "platform/qt/application_texts.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::gui {

void ShowFailure(qt::IUserDialogs& dialogs, QWidget* parent, std::exception_ptr failure)
{
    QString text;
    try {
        // Rethrowing is the only way to learn what type an exception_ptr holds.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        EndForLackOfMemory();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QCoreApplication::translate("kelvash::app::TMainForm", "不明なエラーが発生しました");
    }
    try {
        dialogs.Error(parent, qt::ErrorBoxText(text));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

}  // namespace kelvash::gui
