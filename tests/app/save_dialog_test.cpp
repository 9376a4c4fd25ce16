// The real save dialog, driven from inside its own event loop: it opens
// with the name chosen last, gives the name as typed, and leaves the
// question about an existing file to the command.
#include <QFileDialog>
#include <QTimer>

#include "platform/qt/user_dialogs.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using SaveDialogTest = WindowTest;

// Runs answer on the save dialog once it shows, and returns what SaveFile gave.
std::optional<std::string> SaveWith(const std::string& lastName, const std::function<void(QFileDialog&)>& answer)
{
    qt::QtUserDialogs dialogs(QStringLiteral("Kelvash"));
    std::function<void()> poll;
    poll = [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            answer(*dialog);
        else
            QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(0, poll);
    return dialogs.SaveFile(nullptr, lastName);
}

TEST_F(SaveDialogTest, OpensWithTheLastNameAndGivesTheNameAsTyped)
{
    App();
    const std::string existing = Write("old.html", "old");
    QString openedWith;
    QString folder;
    const auto chosen = SaveWith(existing, [&](QFileDialog& dialog) {
        openedWith = dialog.selectedFiles().value(0);
        folder = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
        // An existing file: no question of the dialog's own (it would wait
        // for an answer here).
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        if (!dialog.testOption(QFileDialog::DontConfirmOverwrite)) return dialog.reject();
        dialog.selectFile(QString::fromStdString(existing));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(openedWith, QString::fromStdString(existing));
    EXPECT_EQ(folder, QString::fromStdString(dir_.string()));
    EXPECT_EQ(chosen, existing);

    const auto noSuffix = SaveWith(existing, [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(Path("list")));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(noSuffix, Path("list"));

    const auto cancelled = SaveWith("", [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(cancelled.has_value());
}

}  // namespace
}  // namespace kelvash::test
