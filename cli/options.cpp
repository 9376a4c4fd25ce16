#include "cli/options.h"

#include <getopt.h>

#include "digest/file_digest.h"

namespace kelvash::cli {

const char* const kHelpText =
    "Usage: kelvash-cli [OPTION]... [PATH]...\n"
    "  or:  kelvash-cli -c [OPTION]... [CHECKSUM-FILE]...\n"
    "  or:  kelvash-cli --compare FILE [OPTION]... PATH...\n"
    "Print or check file digests: CRC-32, MD5, RIPEMD-128, RIPEMD-160, SHA-1,\n"
    "SHA-256, SHA-384, SHA-512 and Tiger.\n"
    "\n"
    "A folder stands for every file below it, in the order the Kelvash window\n"
    "lists them (hidden entries, special files and links to folders left out).\n"
    "With no PATH, or when PATH is -, standard input is read.\n"
    "\n"
    "Digests:\n"
    "  -a, --algorithm=NAME  crc32 (default), md5, rmd128, rmd160, sha1, sha256,\n"
    "                        sha384, sha512 or tiger, in any case; the window's\n"
    "                        captions (MD-5, SHA256, TIGER ...) work too\n"
    "      --format=FORM     sum: DIGEST, two blanks, NAME (default; what\n"
    "                          sha256sum writes and reads)\n"
    "                        tag: ALGORITHM (NAME) = DIGEST (BSD style)\n"
    "                        table: the window's checked-rows table, every row\n"
    "                        csv: the window's text export (UTF-16, commas)\n"
    "                        html: the window's HTML export\n"
    "      --lower           print digests in lower case, as coreutils does\n"
    "  -o, --output=FILE     write the output to FILE: the whole of it, or\n"
    "                        nothing if anything goes wrong while writing\n"
    "\n"
    "Checking (-c):\n"
    "  -c, --check           read digests from the CHECKSUM-FILEs and verify them\n"
    "      --quiet           do not print OK for each file that checks out\n"
    "      --status          print no results; the exit status tells\n"
    "      --ignore-missing  say nothing about listed files that do not exist\n"
    "      --strict          fail on badly formed checksum lines\n"
    "  -w, --warn            name every badly formed checksum line\n"
    "\n"
    "Comparing:\n"
    "      --compare=FILE    digest FILE and mark every listed file equal (=) or\n"
    "                        different (x), as the window's comparison field does\n"
    "\n"
    "Other:\n"
    "      --selftest        run every engine's self test on its portable path\n"
    "                        and on the one this processor uses\n"
    "  -h, --help            show this help\n"
    "      --version         show the version and the engines in use\n"
    "\n"
    "Checksum files can be in the sum form (one or two blanks, * for binary),\n"
    "the tag form, or SFV (NAME CRC32, ; comments); CR LF line ends, a byte-\n"
    "order mark, escaped names (a line starting with a backslash) and digits\n"
    "in either case are read. Names are taken from the checksum file's folder.\n"
    "The algorithm comes from the tag, from -a, or else from the digest's\n"
    "length: 8 CRC-32, 32 MD5, 40 SHA-1, 48 Tiger, 64 SHA-256, 96 SHA-384,\n"
    "128 SHA-512 (RIPEMD only through a tag or -a).\n"
    "\n"
    "Exit status: 0 when all went well, 1 when a digest did not match or a\n"
    "file could not be read, 2 on a usage error.\n"
    "\n"
    "Examples:\n"
    "  kelvash-cli -a sha256 --lower *.iso > SHA256SUMS\n"
    "  kelvash-cli -c SHA256SUMS\n"
    "  kelvash-cli -c --quiet release.sfv\n"
    "  kelvash-cli -a md5 --compare copy.bin originals/\n";

namespace {

enum LongOnly : int {
    kFormat = 256,
    kLower,
    kQuiet,
    kStatus,
    kIgnoreMissing,
    kStrict,
    kCompare,
    kSelfTest,
    kVersion,
};

const option kLongOptions[] = {
    {"algorithm", required_argument, nullptr, 'a'},
    {"format", required_argument, nullptr, kFormat},
    {"lower", no_argument, nullptr, kLower},
    {"output", required_argument, nullptr, 'o'},
    {"check", no_argument, nullptr, 'c'},
    {"quiet", no_argument, nullptr, kQuiet},
    {"status", no_argument, nullptr, kStatus},
    {"ignore-missing", no_argument, nullptr, kIgnoreMissing},
    {"strict", no_argument, nullptr, kStrict},
    {"warn", no_argument, nullptr, 'w'},
    {"compare", required_argument, nullptr, kCompare},
    {"selftest", no_argument, nullptr, kSelfTest},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

bool FormatFromName(const std::string& name, OutputFormat& format)
{
    static const std::pair<const char*, OutputFormat> kFormats[] = {
        {"sum", OutputFormat::Sum},   {"tag", OutputFormat::Tag},   {"table", OutputFormat::Table},
        {"csv", OutputFormat::Csv},   {"html", OutputFormat::Html},
    };
    for (const auto& [n, f] : kFormats) {
        if (name == n) {
            format = f;
            return true;
        }
    }
    return false;
}

// The options given that only make sense in another mode.
std::string Conflicts(const Options& o)
{
    if (!o.check) {
        if (o.quiet) return "the --quiet option is meaningful only when verifying checksums";
        if (o.status) return "the --status option is meaningful only when verifying checksums";
        if (o.ignoreMissing) return "the --ignore-missing option is meaningful only when verifying checksums";
        if (o.strict) return "the --strict option is meaningful only when verifying checksums";
        if (o.warn) return "the --warn option is meaningful only when verifying checksums";
    } else {
        if (o.formatGiven) return "the --format option is meaningless when verifying checksums";
        if (o.lower) return "the --lower option is meaningless when verifying checksums";
        if (!o.compareFile.empty()) return "--check and --compare cannot be used together";
    }
    if (!o.compareFile.empty() && (o.formatGiven || o.lower))
        return "--compare prints its own rows: --format and --lower do not apply";
    const bool listFormat =
        o.format == OutputFormat::Table || o.format == OutputFormat::Csv || o.format == OutputFormat::Html;
    if (listFormat && !o.check && o.compareFile.empty()) {
        if (o.paths.empty()) return "--format=table, csv and html need the files to list";
        for (const std::string& path : o.paths)
            if (path == "-") return "--format=table, csv and html list files by name and size: not standard input";
    }
    if (o.selfTest && (o.check || !o.compareFile.empty() || !o.paths.empty()))
        return "--selftest takes no paths and no other task";
    return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv)
{
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    ::opterr = 0;
    ::optind = 0;  // 0 makes glibc start afresh
    for (;;) {
        const int c = ::getopt_long(argc, argv, ":a:co:wh", kLongOptions, nullptr);
        if (c == -1) break;
        // The word that held a bad long option, "--name" (or "--name=...").
        std::string given = ::optind > 0 && ::optind <= argc ? argv[::optind - 1] : "";
        const bool longForm = given.starts_with("--");
        given = given.substr(0, given.find('='));
        switch (c) {
        case 'a':
            o.algorithm = AlgorithmFromName(::optarg);
            o.algorithmGiven = true;
            if (o.algorithm < 0) {
                parsed.error = "unknown algorithm '" + std::string(::optarg) + "'";
                return parsed;
            }
            break;
        case kFormat:
            o.formatGiven = true;
            if (!FormatFromName(::optarg, o.format)) {
                parsed.error = "unknown format '" + std::string(::optarg) + "' (sum, tag, table, csv or html)";
                return parsed;
            }
            break;
        case kLower: o.lower = true; break;
        case 'o':
            o.outputFile = ::optarg;
            if (o.outputFile.empty()) {
                parsed.error = "the output file name is empty";
                return parsed;
            }
            break;
        case 'c': o.check = true; break;
        case kQuiet: o.quiet = true; break;
        case kStatus: o.status = true; break;
        case kIgnoreMissing: o.ignoreMissing = true; break;
        case kStrict: o.strict = true; break;
        case 'w': o.warn = true; break;
        case kCompare:
            o.compareFile = ::optarg;
            if (o.compareFile.empty()) {
                parsed.error = "the file to compare is empty";
                return parsed;
            }
            break;
        case kSelfTest: o.selfTest = true; break;
        case 'h': o.help = true; break;
        case kVersion: o.version = true; break;
        case ':':
            parsed.error = longForm ? "option '" + given + "' requires an argument"
                                    : "option requires an argument -- '" + std::string(1, static_cast<char>(::optopt)) + "'";
            return parsed;
        default:
            parsed.error = longForm ? "unrecognized option '" + given + "'"
                                    : "invalid option -- '" + std::string(1, static_cast<char>(::optopt)) + "'";
            return parsed;
        }
    }
    for (int i = ::optind; i < argc; ++i) o.paths.emplace_back(argv[i]);
    if (!o.help && !o.version) parsed.error = Conflicts(o);
    return parsed;
}

}  // namespace kelvash::cli
