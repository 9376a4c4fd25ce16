// The file managers' own context-menu entries that hand the selected files
// and folders to the program ("Kelvash で開く"), written beside the Send To
// entry: a Dolphin service menu, a Nautilus script, a Nemo action and a
// Thunar custom action. Each in the format its project documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/shell_folders.h"

namespace kelvash {

enum class FileManager { Dolphin, Nautilus, Nemo, Thunar };

inline constexpr FileManager kFileManagers[] = {FileManager::Dolphin, FileManager::Nautilus, FileManager::Nemo,
                                                FileManager::Thunar};

// Names our entries by: the Thunar action's unique-id, the files' names,
// the Nautilus script's marker line.
inline constexpr const char* kContextMenuId = "kelvash-open";

// The file that holds the entry: <data>/kio/servicemenus/kelvash-open.desktop,
// <data>/nautilus/scripts/<caption>, <data>/nemo/actions/kelvash-open.nemo_action,
// <config>/Thunar/uca.xml (shared with the user's other actions); "" when
// the folder cannot be determined.
std::string ContextMenuFile(FileManager manager, const posix::UserEnvironment& env, std::string_view caption);

// Whether the file manager is there: its program is in $PATH or the folder
// of the user's it keeps its settings or entries in exists.
bool FileManagerPresent(FileManager manager, const posix::UserEnvironment& env);

// A word quoted for the POSIX shell: in single quotes, "'" as '\''.
std::string ShellQuote(std::string_view word);

// The entries' texts. program is an absolute path a desktop entry can hold
// (DesktopEntryText accepts it); caption is the menu item's text.
std::string DolphinServiceMenuText(const std::string& program, std::string_view caption);
std::string NautilusScriptText(const std::string& program);
std::string NemoActionText(const std::string& program, std::string_view caption);
std::string ThunarActionXml(const std::string& program, std::string_view caption);

// uca.xml with our action in it (an older one of ours replaced) or taken
// out, the user's actions kept as they are. Nothing when the text holds no
// <actions> element to change.
std::optional<std::string> WithThunarAction(std::string_view ucaXml, std::string_view actionXml);
std::optional<std::string> WithoutThunarAction(std::string_view ucaXml);

// Writes the entry of every file manager present, each file whole or not
// at all, with the caption in the interface's language. False with *error
// naming the file and the reason when one could not be written (the others
// are written still).
bool WriteContextMenus(const std::string& program, const posix::UserEnvironment& env, std::string* error);

// Removes every entry of ours, wherever it is; the user's other Thunar
// actions stay. False with *error when one could not be removed.
bool RemoveContextMenus(const posix::UserEnvironment& env, std::string* error);

}  // namespace kelvash
