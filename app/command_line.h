// The window program's own options, read before the application object is
// made: --help and --version print and end without a display.
#pragma once

#include <string>
#include <vector>

namespace kelvash::app {

enum class StartAction {
    OpenWindow,   // the arguments are names to list
    PrintHelp,
    PrintVersion,
};

// The first --help or --version before a "--" decides; every other
// argument is a name (or one of Qt's options, which Qt takes out later).
StartAction ActionOf(int argc, const char* const* argv);

// The names to list: the arguments Qt has left, without the first "--",
// which only ends the options, and without --check and its file.
std::vector<std::string> NamesOf(int argc, const char* const* argv);

// The checksum file of "--check FILE" (or "--check=FILE") before a "--";
// empty when none is given (the last one counts).
std::string CheckFileOf(int argc, const char* const* argv);

// The names and the --check file as the window takes them: a name relative
// to the current folder gets that folder in front, byte for byte, without
// resolving links, so the list holds full paths as after a drop or the
// open dialog.
struct StartNames {
    std::vector<std::string> names;
    std::string checkFile;
};
StartNames StartNamesOf(int argc, const char* const* argv);

// The usage text, in the language of texts::Translate.
std::string UsageText();

// Prints the text of action to standard output; the exit status (1 when it
// could not be written).
int PrintAndEnd(StartAction action);

}  // namespace kelvash::app
