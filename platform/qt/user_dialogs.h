// The modal boxes and file dialogs the windows show. Windows call them
// through IUserDialogs, so tests can answer them without a person.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kelvash::qt {

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;

    // A plain message: the application's title, no icon, one OK button.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // The error box for a failure that ended a command.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // A question with Yes and No and the information icon, kept above all
    // other windows; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same question with the warning icon; a script answers it as AskYesNo.
    virtual bool AskYesNoWarning(QWidget* parent, const QString& title, const QString& text)
    {
        return AskYesNo(parent, title, text);
    }
    // The open dialog for several existing files: their paths as the file
    // system's bytes, or nothing when the user cancels.
    virtual std::optional<std::vector<std::string>> OpenFiles(QWidget* parent) = 0;
    // The open dialog for one existing folder: its path as bytes, or
    // nothing when the user cancels (a script without answers cancels).
    virtual std::optional<std::string> OpenFolder(QWidget*) { return std::nullopt; }
    // The save dialog, opening with lastName (a path, or "" the first
    // time): the chosen path as the file system's bytes, used as typed (no
    // extension added), or nothing when the user cancels. It does not ask
    // about an existing file; the caller does.
    virtual std::optional<std::string> SaveFile(QWidget* parent, const std::string& lastName) = 0;
    // The same with a choice of file types (their filters, as
    // QFileDialog's "Name (*.ext)"): the path and the index of the type
    // chosen. Without a dialog of its own: SaveFile and the first type.
    struct TypedName {
        std::string path;
        int type = 0;
    };
    virtual std::optional<TypedName> SaveFileOfType(QWidget* parent, const std::string& lastName,
                                                    const std::vector<QString>& types)
    {
        (void)types;
        const auto path = SaveFile(parent, lastName);
        if (!path) return std::nullopt;
        return TypedName{*path, 0};
    }
    // A modal list of paths to pick one from (shown as text, in their
    // order, none selected at first): the index confirmed, or nothing when
    // the user cancels or confirms with none selected.
    virtual std::optional<size_t> ChooseFile(QWidget* parent, const QString& caption,
                                             const std::vector<std::string>& paths) = 0;
};

// The real boxes, titled with the application's title.
class QtUserDialogs : public IUserDialogs {
public:
    explicit QtUserDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

    void Message(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNoWarning(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<std::vector<std::string>> OpenFiles(QWidget* parent) override;
    std::optional<std::string> OpenFolder(QWidget* parent) override;
    std::optional<std::string> SaveFile(QWidget* parent, const std::string& lastName) override;
    std::optional<TypedName> SaveFileOfType(QWidget* parent, const std::string& lastName,
                                            const std::vector<QString>& types) override;
    std::optional<size_t> ChooseFile(QWidget* parent, const QString& caption,
                                     const std::vector<std::string>& paths) override;

private:
    QString title_;
};

}  // namespace kelvash::qt
