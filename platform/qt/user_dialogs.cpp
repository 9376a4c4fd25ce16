/*
 * Implements the dialogs with QMessageBox and QFileDialog, each created on the stack and run
 * modally with exec. Paths leave the dialogs as the local file system's bytes through
 * QFile::encodeName, and a path given to a dialog enters through decodeName. SaveFile is
 * SaveFileOfType with no types. ChooseFile shows each path through DisplayText in the list
 * chooser.
 */
#include "platform/qt/user_dialogs.h"

#include <algorithm>

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "core/display_text.h"
#include "platform/qt/list_chooser.h"

namespace kelvash::qt {

namespace {

// Returns the standard button that exec reports. The stay-on-top hint is set only when onTop is
// true, and only the two questions pass true.
int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, bool onTop)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (onTop) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec();
}

}  // namespace

void QtUserDialogs::Message(QWidget* parent, const QString& text)
{
    // Message and Error always carry the application title; the questions take the caller's title.
    ShowBox(parent, QMessageBox::NoIcon, title_, text, QMessageBox::Ok, false);
}

void QtUserDialogs::Error(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, title_, text, QMessageBox::Ok, false);
}

bool QtUserDialogs::AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return ShowBox(parent, QMessageBox::Information, title, text,
                   QMessageBox::Yes | QMessageBox::No, true) == QMessageBox::Yes;
}

bool QtUserDialogs::AskYesNoWarning(QWidget* parent, const QString& title, const QString& text)
{
    return ShowBox(parent, QMessageBox::Warning, title, text,
                   QMessageBox::Yes | QMessageBox::No, true) == QMessageBox::Yes;
}

std::optional<std::vector<std::string>> QtUserDialogs::OpenFiles(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& name : dialog.selectedFiles()) {
        const QByteArray bytes = QFile::encodeName(name);
        // The string is built from the data pointer and the byte count, so it holds exactly the
        // encoded bytes.
        paths.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return paths;
}

std::optional<std::string> QtUserDialogs::OpenFolder(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    // An accepted dialog with no selected entry counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QByteArray bytes = QFile::encodeName(dialog.selectedFiles().front());
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::optional<std::string> QtUserDialogs::SaveFile(QWidget* parent, const std::string& lastName)
{
    const auto chosen = SaveFileOfType(parent, lastName, {});
    if (!chosen) return std::nullopt;
    return chosen->path;
}

std::optional<IUserDialogs::TypedName> QtUserDialogs::SaveFileOfType(QWidget* parent, const std::string& lastName,
                                                                     const std::vector<QString>& types)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The command asks before replacing a file, in the program's language.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setSizeGripEnabled(true);
    QStringList filters;
    // The filters keep the order of types, so a filter's position in the list is the type index
    // returned.
    for (const QString& type : types) filters << type;
    // No type given: no filter of its own.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // An empty lastName leaves the dialog at its own starting name.
    if (!lastName.empty()) dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(lastName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QByteArray bytes = QFile::encodeName(dialog.selectedFiles().first());
    return TypedName{std::string(bytes.constData(), static_cast<size_t>(bytes.size())),
                     std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())))};
}

std::optional<size_t> QtUserDialogs::ChooseFile(QWidget* parent, const QString& caption,
                                                const std::vector<std::string>& paths)
{
    QStringList items;
    // The items keep the order of paths, so the chosen row is the index into paths.
    for (const std::string& path : paths) items << QString::fromStdString(DisplayText(path));
    const std::optional<int> chosen = ChooseFromList(parent, caption, items);
    if (!chosen) return std::nullopt;
    // The row comes from the list's own selection, so it is never negative and converts to size_t
    // unchanged.
    return static_cast<size_t>(*chosen);
}

}  // namespace kelvash::qt
