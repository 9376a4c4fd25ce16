/*
 * Builds, installs and removes per-user context-menu entries for four file managers.
 * WriteContextMenus first checks the program path by building a throwaway desktop entry. Then, for
 * each file manager that FileManagerPresent detects, it asks ContextMenuFile for the target path,
 * produces the text with the matching generator and writes the file atomically; Thunar's shared
 * uca.xml is read first and merged so the user's other actions survive. RemoveContextMenus unlinks
 * the Dolphin and Nemo files, finds Nautilus scripts by their marker line, and rewrites uca.xml
 * without our action elements. Both functions record only the first failure and carry on with the
 * rest.
 */
#include "core/context_menus.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/desktop_entry.h"
#include "digest/io/io_error.h"
#include "platform/posix/file_system.h"
#include "platform/posix/whole_file.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

// The second line of every Nautilus script written here, directly after the shebang;
// IsOurNautilusScript requires it exactly there, so changing this text leaves earlier scripts
// unrecognised by RemoveContextMenus.
const char kMarkerLine[] = "# kelvash-open\n";

// An empty folder means the base folder is unknown and yields "" rather than a path such as
// "/name"; every caller treats "" as "no file".
std::string In(const std::string& folder, std::string_view name)
{
    return folder.empty() ? "" : folder + "/" + std::string(name);
}

std::string DataFolder(const posix::UserEnvironment& env, const char* below) { return In(posix::DataHome(env), below); }
std::string ConfigFolder(const posix::UserEnvironment& env, const char* below)
{
    return In(posix::ConfigHome(env), below);
}

// An empty path is answered false without calling stat.
bool IsFolder(const std::string& path) { return !path.empty() && posix::StatPath(path).kind == posix::EntryKind::Folder; }

// Walks a colon-separated PATH value such as "/usr/bin::bin" and looks in each absolute folder for
// an executable regular file named program; empty and relative parts are skipped.
bool InPath(const char* program, std::string_view path)
{
    while (!path.empty()) {
        const size_t colon = path.find(':');
        const std::string_view dir = path.substr(0, colon);
        // With no colon left, the whole remainder is consumed, so the loop ends after this folder.
        path.remove_prefix(colon == std::string_view::npos ? path.size() : colon + 1);
        if (dir.empty() || dir.front() != '/') continue;  // only absolute folders count
        const std::string file = std::string(dir) + "/" + program;
        if (::access(file.c_str(), X_OK) == 0 && posix::StatPath(file).kind == posix::EntryKind::File) return true;
    }
    return false;
}

// Escapes the characters that would break element text; apostrophes pass unchanged, and the result
// is only placed inside element content here.
std::string XmlEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// One <action>...</action> element of uca.xml: where it starts and where
// the line after it starts.
struct Element {
    size_t begin;
    size_t end;
};

// Finds each <action>…</action> span by plain text search, not XML parsing. begin is moved back
// over the indentation before the opening tag, and end past one newline after the closing tag, so
// cutting a span removes whole lines. An <action> with no closing tag ends the search.
std::vector<Element> ActionElements(std::string_view xml)
{
    std::vector<Element> found;
    size_t at = 0;
    while ((at = xml.find("<action>", at)) != std::string_view::npos) {
        const size_t close = xml.find("</action>", at);
        if (close == std::string_view::npos) break;
        size_t end = close + std::string_view("</action>").size();
        if (end < xml.size() && xml[end] == '\n') ++end;
        size_t begin = at;
        while (begin > 0 && (xml[begin - 1] == ' ' || xml[begin - 1] == '\t')) --begin;
        found.push_back({begin, end});
        // Resumes after this element, so its closing tag is not matched again.
        at = end;
    }
    return found;
}

// Copies xml unchanged except for each action element that contains our unique-id; copied is how
// far the input has already been appended.
std::string WithoutOurActions(std::string_view xml)
{
    const std::string id = std::string("<unique-id>") + kContextMenuId + "</unique-id>";
    std::string out;
    size_t copied = 0;
    for (const Element& e : ActionElements(xml)) {
        if (xml.substr(e.begin, e.end - e.begin).find(id) == std::string_view::npos) continue;
        out.append(xml.substr(copied, e.begin - copied));
        copied = e.end;
    }
    out.append(xml.substr(copied));
    return out;
}

// Produces "<path>: <errno text>", the form every reported failure takes.
std::string FailureText(const std::string& path, int err)
{
    return path + ": " + EInOutError::TextForErrno(err);
}

// lstat is used so a symlink is not followed and never counts as ours; the file must begin with
// the shebang immediately followed by the marker, which is how NautilusScriptText begins.
bool IsOurNautilusScript(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string text;
    if (posix::ReadWholeFile(path, text) != 0) return false;
    // rfind at position 0 is a starts-with test; the marker must then sit at the offset equal to
    // the shebang line's length.
    return text.rfind("#!/bin/sh\n", 0) == 0 && text.find(kMarkerLine) == std::string("#!/bin/sh\n").size();
}

}  // namespace

// Thunar leaves the switch and shares the final return. The Nautilus file is named after the
// caption, so an empty caption gives "", which is why RemoveContextMenus scans the scripts folder
// instead.
std::string ContextMenuFile(FileManager manager, const posix::UserEnvironment& env, std::string_view caption)
{
    const std::string id = kContextMenuId;
    switch (manager) {
    case FileManager::Dolphin: return In(DataFolder(env, "kio/servicemenus"), id + ".desktop");
    case FileManager::Nautilus: return caption.empty() ? "" : In(DataFolder(env, "nautilus/scripts"), caption);
    case FileManager::Nemo: return In(DataFolder(env, "nemo/actions"), id + ".nemo_action");
    case FileManager::Thunar: break;
    }
    return In(ConfigFolder(env, "Thunar"), "uca.xml");
}

// PATH comes from the process environment, not env; an unset PATH is treated as empty, leaving
// only the folder checks. Dolphin also counts as present when a dolphinrc regular file exists in
// the config home.
bool FileManagerPresent(FileManager manager, const posix::UserEnvironment& env)
{
    const char* pathVariable = std::getenv("PATH");
    const std::string_view path = pathVariable ? pathVariable : "";
    switch (manager) {
    case FileManager::Dolphin:
        return InPath("dolphin", path) || IsFolder(DataFolder(env, "kio/servicemenus")) ||
               posix::StatPath(ConfigFolder(env, "dolphinrc")).kind == posix::EntryKind::File;
    case FileManager::Nautilus: return InPath("nautilus", path) || IsFolder(DataFolder(env, "nautilus"));
    case FileManager::Nemo: return InPath("nemo", path) || IsFolder(DataFolder(env, "nemo"));
    case FileManager::Thunar: break;
    }
    return InPath("thunar", path) || IsFolder(ConfigFolder(env, "Thunar"));
}

// Example: it's becomes 'it'\''s' (close the quote, an escaped quote, reopen); an empty word gives
// ''.
std::string ShellQuote(std::string_view word)
{
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// KDE's service menus: a desktop entry of type Service whose action runs
// with the chosen files (all/all: files and folders).
std::string DolphinServiceMenuText(const std::string& program, std::string_view caption)
{
    // The program is first quoted by desktop-entry rules and then escaped as a string value. %F is
    // appended after quoting, so its % is not doubled to %%.
    return "[Desktop Entry]\nType=Service\nMimeType=all/all;\nActions=openInKelvash;\n"
           "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\nX-KDE-Priority=TopLevel\n\n"
           "[Desktop Action openInKelvash]\nName=" +
           EscapeValue(caption) + "\nIcon=kelvash\nExec=" + EscapeValue(QuoteExecArgument(program) + " %F") + "\n";
}

// Nautilus runs a script with the selected local files as its arguments,
// named relative to the folder it starts the script in.
std::string NautilusScriptText(const std::string& program)
{
    // The loop rewrites each relative argument as $PWD/name, appends it and shifts the original
    // off the front, so after n passes the list holds exactly the n rewritten names in their
    // order. "--" puts a path starting with '-' after the end-of-options marker.
    return std::string("#!/bin/sh\n") + kMarkerLine +
           "# Hands the selected files and folders to Kelvash, by their full paths.\n"
           "for name do\n"
           "  case $name in /*) ;; *) name=$PWD/$name ;; esac\n"
           "  set -- \"$@\" \"$name\"\n"
           "  shift\n"
           "done\n"
           "exec " + ShellQuote(program) + " -- \"$@\"\n";
}

// Nemo's actions: a key file whose Exec is a command line with %F for the
// selected paths; "%" is its token character.
std::string NemoActionText(const std::string& program, std::string_view caption)
{
    // Here the program is shell-quoted rather than quoted by desktop-entry rules, and the result
    // is then escaped as a key-file value.
    return "[Nemo Action]\nActive=true\nName=" + EscapeValue(caption) + "\nComment=" + EscapeValue(caption) +
           "\nExec=" + EscapeValue(ShellQuote(program) + " %F") +
           "\nIcon-Name=kelvash\nSelection=notnone\nExtensions=any;\n";
}

// Thunar's custom actions: the command runs through the shell, %F being
// the selected paths quoted for it; every kind of file and folders.
std::string ThunarActionXml(const std::string& program, std::string_view caption)
{
    // The unique-id is what WithoutOurActions looks for to replace or remove this action later.
    // The command is shell-quoted first and XML-escaped second.
    std::string x = "<action>\n";
    x += "\t<icon>kelvash</icon>\n";
    x += "\t<name>" + XmlEscaped(caption) + "</name>\n";
    x += "\t<submenu></submenu>\n";
    x += std::string("\t<unique-id>") + kContextMenuId + "</unique-id>\n";
    x += "\t<command>" + XmlEscaped(ShellQuote(program) + " %F") + "</command>\n";
    x += "\t<description>" + XmlEscaped(caption) + "</description>\n";
    x += "\t<range>*</range>\n\t<patterns>*</patterns>\n";
    x += "\t<directories/>\n\t<audio-files/>\n\t<image-files/>\n\t<other-files/>\n\t<text-files/>\n\t<video-files/>\n";
    x += "</action>\n";
    return x;
}

// Empty input (no file yet) yields a new document. Otherwise older actions of ours are removed
// first, so repeated installs do not pile up, and the new one goes before the last </actions>. A
// self-closed <actions/> is expanded; with neither form present, nullopt tells the caller not to
// overwrite a file it cannot read as actions.
std::optional<std::string> WithThunarAction(std::string_view ucaXml, std::string_view actionXml)
{
    if (ucaXml.empty())
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + std::string(actionXml) + "</actions>\n";
    std::string xml = WithoutOurActions(ucaXml);
    const size_t close = xml.rfind("</actions>");
    if (close != std::string::npos) {
        xml.insert(close, actionXml);
        return xml;
    }
    const size_t empty = xml.rfind("<actions/>");
    if (empty == std::string::npos) return std::nullopt;
    xml.replace(empty, std::string_view("<actions/>").size(), "<actions>\n" + std::string(actionXml) + "</actions>");
    return xml;
}

// The check for "<actions" is only a rough sign that this is an actions file; nullopt leaves the
// file untouched.
std::optional<std::string> WithoutThunarAction(std::string_view ucaXml)
{
    if (ucaXml.find("<actions") == std::string_view::npos) return std::nullopt;
    return WithoutOurActions(ucaXml);
}

bool WriteContextMenus(const std::string& program, const posix::UserEnvironment& env, std::string* error)
{
    // The caption is translated, so the Nautilus script's file name depends on the interface
    // language.
    const std::string caption = texts::Translate("core", "Kelvash で開く");
    std::string why;
    // The same rules as for the Send To entry: the path must be one a
    // desktop entry and an XML file can hold.
    DesktopEntry check;
    check.name = caption;
    check.command = {program};
    // The generated text is discarded; only the validation is wanted: an absolute path, no %,
    // UTF-8 and no control characters.
    if (!DesktopEntryText(check, &why)) {
        if (error) *error = why;
        return false;
    }
    std::string firstFailure;
    // Only the first message is kept; later failures are dropped while the loop goes on to the
    // remaining file managers.
    auto fail = [&](const std::string& text) {
        if (firstFailure.empty()) firstFailure = text;
    };
    for (FileManager manager : kFileManagers) {
        if (!FileManagerPresent(manager, env)) continue;
        const std::string file = ContextMenuFile(manager, env, caption);
        // An empty file name, from an unknown data or config home or an empty caption, skips that
        // manager silently.
        if (file.empty()) continue;
        std::string text;
        bool executable = false;
        switch (manager) {
        case FileManager::Dolphin:
            text = DolphinServiceMenuText(program, caption);
            executable = true;  // KDE runs a service menu of the user's own only when it is
            break;
        case FileManager::Nautilus:
            text = NautilusScriptText(program);
            executable = true;
            break;
        case FileManager::Nemo: text = NemoActionText(program, caption); break;
        case FileManager::Thunar: {
            std::string old;
            // A missing uca.xml counts as empty so a fresh file is built; any other read error
            // skips Thunar rather than risk replacing the user's actions.
            const int err = posix::ReadWholeFile(file, old);
            if (err != 0 && err != ENOENT) {
                fail(FailureText(file, err));
                continue;
            }
            const std::optional<std::string> merged = WithThunarAction(old, ThunarActionXml(program, caption));
            if (!merged) {
                fail(texts::Format(texts::Translate("core", "%1 は Thunar のカスタム アクションのファイルとして読めません"),
                                   {file}));
                continue;
            }
            text = *merged;
            break;
        }
        }
        // makeFolders creates missing folders such as nemo/actions; only the Dolphin and Nautilus
        // files are made executable.
        if (const int err = posix::WriteFileAtomically(file, text, {.makeFolders = true, .executable = executable}))
            fail(FailureText(file, err));
    }
    if (!firstFailure.empty() && error) *error = firstFailure;
    return firstFailure.empty();
}

// Does not consult FileManagerPresent: every location is cleaned, and a file that is already
// absent (ENOENT) is not a failure.
bool RemoveContextMenus(const posix::UserEnvironment& env, std::string* error)
{
    std::string firstFailure;
    auto remove = [&](const std::string& file) {
        if (!file.empty() && ::unlink(file.c_str()) != 0 && errno != ENOENT && firstFailure.empty())
            firstFailure = FailureText(file, errno);
    };
    remove(ContextMenuFile(FileManager::Dolphin, env, ""));
    remove(ContextMenuFile(FileManager::Nemo, env, ""));
    // The script is named in the language it was made in: found by its marker.
    const std::string scripts = DataFolder(env, "nautilus/scripts");
    // When the scripts folder is unknown or cannot be opened, the Nautilus step is skipped without
    // an error.
    if (DIR* dir = scripts.empty() ? nullptr : ::opendir(scripts.c_str())) {
        // Paths are gathered first and unlinked only after closedir, so nothing is removed while
        // readdir is still walking the folder.
        std::vector<std::string> ours;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string path = scripts + "/" + entry->d_name;
            // Names starting with '.' are skipped, which includes "." and "..".
            if (entry->d_name[0] != '.' && IsOurNautilusScript(path)) ours.push_back(path);
        }
        ::closedir(dir);
        for (const std::string& path : ours) remove(path);
    }
    const std::string uca = ContextMenuFile(FileManager::Thunar, env, "");
    std::string old;
    // A uca.xml that is absent or unreadable is left alone and not reported.
    if (!uca.empty() && posix::ReadWholeFile(uca, old) == 0) {
        const std::optional<std::string> without = WithoutThunarAction(old);
        // The file is rewritten only when something was actually taken out.
        if (without && *without != old)
            if (const int err = posix::WriteFileAtomically(uca, *without))
                if (firstFailure.empty()) firstFailure = FailureText(uca, err);
    }
    if (!firstFailure.empty() && error) *error = firstFailure;
    return firstFailure.empty();
}

}  // namespace kelvash
