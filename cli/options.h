// kelvash-cli's command line, read the way coreutils reads its own:
// options and names in any order, "--" ends the options, "-" is standard
// input.
#pragma once

#include <string>
#include <vector>

#include "digest/algorithms.h"

namespace kelvash::cli {

enum class OutputFormat { Sum, Tag, Table, Csv, Html };

struct Options {
    AlgorithmId algorithm = AlgorithmId::Crc32;  // unless -a
    bool algorithmGiven = false;
    // The algorithms after the first of "-a md5,sha256" or "-a all", each
    // once: every file is read once for all of them.
    std::vector<AlgorithmId> moreAlgorithms;
    OutputFormat format = OutputFormat::Sum;
    bool formatGiven = false;
    bool lower = false;
    std::string outputFile;       // -o; empty for standard output

    bool check = false;
    // At most one of quiet, status and warn: the last given.
    bool quiet = false;
    bool status = false;
    bool ignoreMissing = false;
    bool strict = false;
    bool warn = false;

    std::string compareFile;      // --compare; empty when not given

    bool selfTest = false;
    bool help = false;
    bool version = false;

    std::vector<std::string> paths;  // in order; none means standard input
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // a usage error, empty when the line is sound
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

// The text of --help.
const char* HelpText();

}  // namespace kelvash::cli
