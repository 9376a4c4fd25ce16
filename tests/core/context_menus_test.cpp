// The file managers' context-menu entries: what each file holds, that the
// command it runs hands the chosen names over byte for byte, and that the
// user's own Thunar actions survive our writing and removing ours.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include "core/context_menus.h"
#include "platform/posix/whole_file.h"
#include "support/desktop_entry_reader.h"
#include "support/temp_dir.h"
#include "translations/translate.h"

namespace kelvash {
namespace {

using testing::TempDir;
using Words = std::vector<std::string>;

// Names a file manager may hand over: blanks, both quotes, %, $, a
// backquote, a leading dash and bytes that are not UTF-8.
const Words kTrickyNames = {"plain", "two words", "it's \"quoted\"", "50% $HOME `id`", "-style", "bad\xff\xfe",
                            "tab\there"};

// Each test gets a fresh temporary folder that holds the home, data, config and system folders.
// PATH is cut down to one empty bin folder, so a file manager's program is found only when a test
// writes one there. The language is set to Japanese before anything is written, so the entry names
// checked below are the non-ASCII ones.
class ContextMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        // The value is copied into a string because setenv may invalidate the pointer that getenv
        // returned. An unset PATH comes back as an empty one, not an unset one.
        savedPath_ = path ? path : "";
        // No file manager's program is found unless a test puts it here.
        bin_ = Path("bin");
        std::filesystem::create_directories(bin_);
        ::setenv("PATH", bin_.c_str(), 1);
        texts::SetLanguage(texts::Language::Japanese);
    }
    // Puts PATH back so later tests in the same process can find tools again; the language chosen
    // in SetUp is not reset.
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }
    // Every folder handed to the menus code lies inside the temporary folder, so the tests'
    // "data/..." and "config/..." folders are the ones the entries go into.
    posix::UserEnvironment Env() const { return {Path("home"), Path("data"), Path("config"), Path("system")}; }
    std::string Read(const std::string& path) const
    {
        std::string text;
        // A failed read is reported with its path, but the test goes on with empty text.
        EXPECT_EQ(posix::ReadWholeFile(path, text), 0) << path;
        return text;
    }
    void MakeFolder(const std::string& name) const { std::filesystem::create_directories(Path(name)); }

    // A stand-in for the program, in a folder whose name needs quoting: it
    // records its arguments, each ended by a NUL byte.
    std::string Recorder()
    {
        // The blanks, single quote, dollar sign and double quotes in this folder name mean an
        // entry that puts the program path into its command unquoted splits or mangles it.
        const std::string folder = Path("it's a $dir \"x\"");
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/rec ord";
        // The script loops over the positional parameters, so $0 (the program itself) is not
        // written, and every argument, even an empty one, ends in a NUL byte.
        posix::WriteFileAtomically(program,
                                   "#!/bin/sh\nfor a do printf '%s\\0' \"$a\"; done > '" + Path("argv") + "'\n",
                                   {.executable = true});
        return program;
    }
    Words Recorded() const
    {
        Words words;
        // Splitting at NUL gives back exactly the recorded words, because each one ends in NUL and
        // getline makes no empty piece after the last.
        std::istringstream in(Read(Path("argv")));
        std::string word;
        while (std::getline(in, word, '\0')) words.push_back(word);
        return words;
    }

    TempDir dir_;
    std::string bin_;
    std::string savedPath_;
};

// Runs words with the working folder cwd and waits for it.
int RunIn(const Words& words, const std::string& cwd)
{
    // The child changes to cwd and execs the words, searching PATH. It exits 126 if chdir fails
    // and 127 if exec fails; a child killed by a signal gives -1.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv;
        // execvp takes char* const[] but does not change the strings, so the cast only satisfies
        // the signature.
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The keys of one group of a key file, values unescaped.
std::map<std::string, std::string> GroupKeys(const std::string& text, const std::string& group)
{
    // A "[...]" line switches groups, and only an exact header match turns collection on. A later
    // duplicate key overwrites an earlier one. A value that fails to unescape becomes "<bad
    // escape>", so the comparison fails visibly.
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[" + group + "]";
            continue;
        }
        // Splitting at the first '=' keeps any later '=' in the value, e.g. "Exec=a=b" gives key
        // "Exec" and value "a=b".
        const size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos)
            keys[line.substr(0, eq)] = testing::UnescapeValue(line.substr(eq + 1)).value_or("<bad escape>");
    }
    return keys;
}

std::string XmlText(const std::string& xml, const std::string& element)
{
    // Only the first occurrence of the element is read. For "name" the text starts 6 bytes after
    // the opening tag's start, just past "<name>". A missing tag gives "<missing>", so the failing
    // EXPECT shows it.
    const size_t open = xml.find("<" + element + ">");
    const size_t close = xml.find("</" + element + ">");
    if (open == std::string::npos || close == std::string::npos) return "<missing>";
    const std::string raw = xml.substr(open + element.size() + 2, close - open - element.size() - 2);
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        bool replaced = false;
        // Entities are decoded in a single left-to-right pass: "&amp;lt;" becomes "&lt;", not "<",
        // because i skips past each replaced entity. Any other entity stays as written.
        for (const auto& [entity, c] : {std::pair{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}}) {
            if (raw.compare(i, std::string_view(entity).size(), entity) == 0) {
                text += c;
                i += std::string_view(entity).size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) text += raw[i];
    }
    return text;
}

// A command line as Thunar and Nemo run it: %F replaced by the paths, each
// quoted for the shell, and the line run by the shell.
Words ShellCommand(std::string command, const Words& paths)
{
    // The paths are joined with single blanks, each quoted, and only the first "%F" is replaced.
    // The result is an argv for RunIn.
    std::string quoted;
    for (const std::string& p : paths) {
        if (!quoted.empty()) quoted += ' ';
        quoted += ShellQuote(p);
    }
    const size_t at = command.find("%F");
    if (at != std::string::npos) command.replace(at, 2, quoted);
    return {"/bin/sh", "-c", command};
}

TEST_F(ContextMenusTest, EachEntryHandsTheChosenNamesOverAsTheyAre)
{
    const std::string program = Recorder();
    // All four folders exist, so every file manager is detected by its folder.
    for (const char* folder : {"data/kio/servicemenus", "data/nautilus", "data/nemo", "config/Thunar"}) MakeFolder(folder);
    std::string error;
    ASSERT_TRUE(WriteContextMenus(program, Env(), &error)) << error;

    const std::string chosen = Path("chosen");
    std::filesystem::create_directories(chosen);
    Words absolute;
    // The chosen names are never created; only the words the program receives are compared.
    for (const std::string& name : kTrickyNames) absolute.push_back(chosen + "/" + name);

    struct Case {
        FileManager manager;
        const char* what;
    };
    for (const Case& c : {Case{FileManager::Dolphin, "Dolphin"}, Case{FileManager::Nautilus, "Nautilus"},
                          Case{FileManager::Nemo, "Nemo"}, Case{FileManager::Thunar, "Thunar"}}) {
        SCOPED_TRACE(c.what);
        const std::string file = ContextMenuFile(c.manager, Env(), "Kelvash で開く");
        const std::string text = Read(file);
        // Without this, a record left by the previous file manager could pass for this one.
        std::filesystem::remove(Path("argv"));
        Words command;
        std::string cwd = dir_.Path().string();
        // Recorded() lacks argv[0], so both sides start with the program path: it goes in here and
        // is prepended to the recording below.
        Words expected = {program};
        switch (c.manager) {
        case FileManager::Dolphin: {
            const auto main = GroupKeys(text, "Desktop Entry");
            EXPECT_EQ(main.at("Type"), "Service");
            EXPECT_EQ(main.at("MimeType"), "all/all;");  // files and folders
            EXPECT_EQ(main.at("Actions"), "openInKelvash;");
            const auto action = GroupKeys(text, "Desktop Action openInKelvash");
            EXPECT_EQ(action.at("Name"), "Kelvash で開く");
            EXPECT_EQ(action.at("Icon"), "kelvash");
            // The Exec rules of desktop entries, as KIO expands them.
            const auto words = testing::ExecWords(action.at("Exec"), absolute);
            ASSERT_TRUE(words) << action.at("Exec");
            command = *words;
            expected.insert(expected.end(), absolute.begin(), absolute.end());
            EXPECT_NE(::access(file.c_str(), X_OK), -1) << "KDE runs only an executable service menu";
            break;
        }
        // The script gets bare names relative to the working folder, so cwd is the chosen folder.
        // The expected words are these names made absolute after a "--", so "-style" comes after
        // the end of options.
        case FileManager::Nautilus:
            // Nautilus starts the script in the folder with the names below it.
            command = {file};
            command.insert(command.end(), kTrickyNames.begin(), kTrickyNames.end());
            command.push_back(absolute[0]);  // a name given whole stays whole
            cwd = chosen;
            expected.push_back("--");
            expected.insert(expected.end(), absolute.begin(), absolute.end());
            expected.push_back(absolute[0]);
            break;
        case FileManager::Nemo: {
            const auto keys = GroupKeys(text, "Nemo Action");
            EXPECT_EQ(keys.at("Name"), "Kelvash で開く");
            EXPECT_EQ(keys.at("Selection"), "notnone");
            EXPECT_EQ(keys.at("Extensions"), "any;");
            EXPECT_EQ(keys.at("Icon-Name"), "kelvash");
            // Nemo's Exec line is checked by running it the way the shell would, with %F replaced.
            command = ShellCommand(keys.at("Exec"), absolute);
            expected.insert(expected.end(), absolute.begin(), absolute.end());
            break;
        }
        case FileManager::Thunar:
            EXPECT_EQ(XmlText(text, "name"), "Kelvash で開く");
            EXPECT_EQ(XmlText(text, "unique-id"), kContextMenuId);
            EXPECT_EQ(XmlText(text, "patterns"), "*");
            // Each of these six kinds must appear somewhere in the file.
            for (const char* kind : {"<directories/>", "<audio-files/>", "<image-files/>", "<other-files/>",
                                     "<text-files/>", "<video-files/>"})
                EXPECT_NE(text.find(kind), std::string::npos) << kind;
            command = ShellCommand(XmlText(text, "command"), absolute);
            expected.insert(expected.end(), absolute.begin(), absolute.end());
            break;
        }
        // A zero exit means both the shell line and the recorder ran.
        ASSERT_EQ(RunIn(command, cwd), 0);
        Words got = Recorded();
        got.insert(got.begin(), program);  // argv[0] is not recorded
        EXPECT_EQ(got, expected);
    }
}

TEST_F(ContextMenusTest, OnlyTheFileManagersThatAreThereGetAnEntry)
{
    const std::string program = Path("kelvash");
    std::string error;
    ASSERT_TRUE(WriteContextMenus(program, Env(), &error)) << error;
    // With no known folder and no program in bin_, writing still succeeds but makes no entry file.
    for (FileManager m : kFileManagers) EXPECT_FALSE(std::filesystem::exists(ContextMenuFile(m, Env(), "Kelvash で開く")));

    // One by its folder, one by its program.
    MakeFolder("data/nemo");
    // This is found only through PATH, which holds just bin_.
    posix::WriteFileAtomically(bin_ + "/thunar", "#!/bin/sh\n", {.executable = true});
    ASSERT_TRUE(WriteContextMenus(program, Env(), &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(ContextMenuFile(FileManager::Dolphin, Env(), "")));
    EXPECT_FALSE(std::filesystem::exists(Path("data/nautilus")));
    EXPECT_TRUE(std::filesystem::exists(ContextMenuFile(FileManager::Nemo, Env(), "")));
    // config/Thunar did not exist, so the Thunar file is written together with its folder.
    EXPECT_TRUE(std::filesystem::exists(Path("config/Thunar/uca.xml")));
}

TEST_F(ContextMenusTest, APathNoEntryCanHoldIsRefusedBeforeAnythingIsWritten)
{
    MakeFolder("data/nemo");
    // The cases are a relative path, a '%', a byte that is not UTF-8 and a control character.
    // Nemo's folder exists, so each would otherwise produce a Nemo entry.
    for (const std::string& program : {std::string("relative/kelvash"), Path("50%/kelvash"), Path("bad\xff/kelvash"),
                                      Path("line\x01/kelvash")}) {
        std::string error;
        EXPECT_FALSE(WriteContextMenus(program, Env(), &error)) << program;
        EXPECT_FALSE(error.empty()) << program;
        // Nothing may be created at all, not even a subfolder.
        EXPECT_TRUE(std::filesystem::is_empty(Path("data/nemo"))) << program;
    }
}

TEST_F(ContextMenusTest, TheUsersThunarActionsStayAsTheyAre)
{
    // The second action's name holds "kelvash-open" and an entity, and its command uses %F. It
    // belongs to the user, so it must survive untouched.
    const std::string users =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<icon>utilities-terminal</icon>\n"
        "\t<name>Open Terminal Here</name>\n\t<unique-id>1447790475093480-1</unique-id>\n"
        "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
        "\t<patterns>*</patterns>\n\t<directories/>\n</action>\n<action>\n\t<name>Mine &amp; kelvash-open</name>\n"
        "\t<unique-id>1447790475093480-2</unique-id>\n\t<command>echo %F</command>\n</action>\n</actions>\n";
    const std::string uca = Path("config/Thunar/uca.xml");
    posix::WriteFileAtomically(uca, users, {.makeFolders = true});
    ::chmod(uca.c_str(), 0640);

    std::string error;
    for (int time = 0; time < 2; ++time)  // a second Create replaces ours, it adds no second one
        ASSERT_TRUE(WriteContextMenus(Path("kelvash"), Env(), &error)) << error;
    const std::string merged = Read(uca);
    // rfind(prefix, 0) == 0 is a starts-with test: the merged file must begin, byte for byte, with
    // everything of the user's file before "</actions>".
    EXPECT_EQ(merged.rfind(users.substr(0, users.rfind("</actions>")), 0), 0u) << merged;
    size_t ours = 0;
    // Counts the occurrences of our unique-id. Advancing one past each match start finds every
    // later one.
    for (size_t at = 0; (at = merged.find("<unique-id>kelvash-open</unique-id>", at)) != std::string::npos; ++at) ++ours;
    EXPECT_EQ(ours, 1u) << merged;
    struct stat st {};
    ASSERT_EQ(::stat(uca.c_str(), &st), 0);
    // The rewrite must keep the mode the user set.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_TRUE(RemoveContextMenus(Env(), &error)) << error;
    // After removal the file is the user's again exactly, closing tag and final newline included.
    EXPECT_EQ(Read(uca), users);

    // An empty list of actions, as Thunar leaves it.
    posix::WriteFileAtomically(uca, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions/>\n");
    ASSERT_TRUE(WriteContextMenus(Path("kelvash"), Env(), &error)) << error;
    EXPECT_NE(Read(uca).find("<unique-id>kelvash-open</unique-id>"), std::string::npos);
}

TEST_F(ContextMenusTest, AThunarFileThatIsNoListOfActionsIsLeftAsItIs)
{
    MakeFolder("data/nemo");
    const std::string uca = Path("config/Thunar/uca.xml");
    // The two cases are well-formed XML whose root is not actions, and bytes that are not XML at
    // all.
    for (const std::string& text : {std::string("<?xml version=\"1.0\"?>\n<not-actions/>\n"), std::string("\x01\x02garbage")}) {
        posix::WriteFileAtomically(uca, text, {.makeFolders = true});
        std::string error;
        // Writing fails with an error that names the Thunar file. The file stays unchanged, the
        // Nemo entry is still written, and removing also leaves the Thunar file alone.
        EXPECT_FALSE(WriteContextMenus(Path("kelvash"), Env(), &error));
        EXPECT_NE(error.find(uca), std::string::npos) << error;
        EXPECT_EQ(Read(uca), text);
        // The others are written still.
        EXPECT_TRUE(std::filesystem::exists(ContextMenuFile(FileManager::Nemo, Env(), "")));
        EXPECT_TRUE(RemoveContextMenus(Env(), &error)) << error;
        EXPECT_EQ(Read(uca), text);
    }
}

TEST_F(ContextMenusTest, RemovingTakesEveryEntryOfOursAndNothingElse)
{
    for (const char* folder : {"data/kio/servicemenus", "data/nautilus", "data/nemo", "config/Thunar"}) MakeFolder(folder);
    std::string error;
    // Writing in English and then in Japanese leaves two Nautilus scripts, one per name, and
    // removal must take both.
    texts::SetLanguage(texts::Language::English);
    ASSERT_TRUE(WriteContextMenus(Path("kelvash"), Env(), &error)) << error;
    texts::SetLanguage(texts::Language::Japanese);
    ASSERT_TRUE(WriteContextMenus(Path("kelvash"), Env(), &error)) << error;
    const std::string scripts = Path("data/nautilus/scripts");
    EXPECT_TRUE(std::filesystem::exists(scripts + "/Open in Kelvash"));
    EXPECT_TRUE(std::filesystem::exists(scripts + "/Kelvash で開く"));
    // The user's script mentions "kelvash-open" and the user's Nemo action sits beside ours; both
    // must remain.
    posix::WriteFileAtomically(scripts + "/users script", "#!/bin/sh\necho kelvash-open\n", {.executable = true});
    posix::WriteFileAtomically(Path("data/nemo/actions/users.nemo_action"), "[Nemo Action]\n");

    ASSERT_TRUE(RemoveContextMenus(Env(), &error)) << error;
    for (FileManager m : {FileManager::Dolphin, FileManager::Nemo})
        EXPECT_FALSE(std::filesystem::exists(ContextMenuFile(m, Env(), "")));
    EXPECT_FALSE(std::filesystem::exists(scripts + "/Open in Kelvash"));
    EXPECT_FALSE(std::filesystem::exists(scripts + "/Kelvash で開く"));
    EXPECT_TRUE(std::filesystem::exists(scripts + "/users script"));
    EXPECT_TRUE(std::filesystem::exists(Path("data/nemo/actions/users.nemo_action")));
    // No trace of our action may be left anywhere in the Thunar file.
    EXPECT_EQ(Read(Path("config/Thunar/uca.xml")).find("kelvash-open"), std::string::npos);
    EXPECT_TRUE(RemoveContextMenus(Env(), &error)) << error;  // nothing left to remove is no failure
}

}  // namespace
}  // namespace kelvash
