// Reading desktop entry files the way a launcher does, for the tests: an
// Exec parser of our own (written from the Desktop Entry rules, strict about
// what must be quoted), desktop-file-validate and gio launch where they are
// installed.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace kelvash::testing {

// The keys of the [Desktop Entry] group, values as the file holds them.
inline std::map<std::string, std::string> EntryKeys(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// A string value with its escapes (\s \n \t \r \\) undone; nothing for an
// unknown escape.
inline std::optional<std::string> UnescapeValue(std::string_view value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The words an unescaped Exec value starts, %F standing for files. Nothing
// when the value breaks the rules: a reserved character outside quotes, an
// escape inside quotes that is not \" \` \$ \\, a field code other than %F
// (or one inside quotes), an open quote.
inline std::optional<std::vector<std::string>> ExecWords(std::string_view exec,
                                                         const std::vector<std::string>& files = {})
{
    const std::string_view reserved = "\t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i >= exec.size()) return std::nullopt;
                if (exec[i] == '"') break;
                if (exec[i] == '\\') {
                    if (++i >= exec.size() || std::string_view("\"`$\\").find(exec[i]) == std::string_view::npos)
                        return std::nullopt;
                } else if (exec[i] == '%') {
                    if (++i >= exec.size() || exec[i] != '%') return std::nullopt;
                }
                word += exec[i];
            }
        } else if (c == '%') {
            if (i + 1 >= exec.size()) return std::nullopt;
            const char code = exec[++i];
            if (code == '%') {
                word += '%';
                inWord = true;
            } else if (code == 'F' && !inWord && (i + 1 == exec.size() || exec[i + 1] == ' ')) {
                words.insert(words.end(), files.begin(), files.end());
            } else {
                return std::nullopt;
            }
        } else if (reserved.find(c) != std::string_view::npos) {
            return std::nullopt;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The words a desktop entry's text starts with files handed over.
inline std::optional<std::vector<std::string>> EntryCommand(const std::string& text,
                                                            const std::vector<std::string>& files = {})
{
    const auto keys = EntryKeys(text);
    const auto exec = keys.find("Exec");
    if (exec == keys.end()) return std::nullopt;
    const auto value = UnescapeValue(exec->second);
    if (!value) return std::nullopt;
    return ExecWords(*value, files);
}

struct ToolRun {
    bool available = false;  // the tool is installed
    int status = -1;
    std::string output;      // standard output and error
};

// Runs a tool with its output in a file beside it.
inline ToolRun RunTool(std::vector<std::string> words, const std::filesystem::path& outputFile)
{
    ToolRun run;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    run.available = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(outputFile);
    return run;
}

// desktop-file-validate on a file: "" when it passes, else what it says;
// nothing when the tool is not installed (Debian: desktop-file-utils).
inline std::optional<std::string> ValidationProblems(const std::string& path)
{
    const ToolRun run = RunTool({"desktop-file-validate", path}, path + ".validate");
    if (!run.available) return std::nullopt;
    if (run.status == 0 && run.output.find("error") == std::string::npos) return std::string();
    return run.output.empty() ? std::string("exit status ") + std::to_string(run.status) : run.output;
}

// Expects desktop-file-validate to pass the file; without the tool nothing
// is checked (ValidatorTest says so as a skipped test).
inline void ExpectValidEntry(const std::string& path, const std::string& context = {})
{
    if (const auto problems = ValidationProblems(path)) {
        EXPECT_EQ(*problems, "") << context;
    }
}

}  // namespace kelvash::testing
