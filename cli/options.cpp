/*
 * Reads kelvash-cli's command line with getopt_long into an Options record that the modes act on.
 * Short options come from ":a:co:wh", and long ones from kLongOptions, whose long-only entries
 * return codes from 256 up. The first bad value, unknown option or missing argument sets the error
 * and ends the parse at once. The words left over become the paths in order. Conflicts then
 * rejects options that belong to different modes, unless --help or --version was given.
 */
#include "cli/options.h"

#include <algorithm>
#include <string_view>

#include <getopt.h>

#include "digest/algorithms.h"
#include "translations/translate.h"

namespace kelvash::cli {

// The text goes through Translate in the "cli" context, so it comes out in the language Run set
// before the command line was read.
const char* HelpText()
{
    return texts::Translate(
        "cli",
        "使い方: kelvash-cli [オプション]... [パス]...\n"
        "  または: kelvash-cli -c [オプション]... [チェックサム ファイル]...\n"
        "  または: kelvash-cli --compare ファイル [オプション]... パス...\n"
        "ファイルのハッシュを表示または検査します: CRC-32、MD5、RIPEMD-128、RIPEMD-160、\n"
        "SHA-1、SHA-256、SHA-384、SHA-512、Tiger、BLAKE3、SHA3-256、SHA3-512、\n"
        "BLAKE2b、XXH3-128。\n"
        "\n"
        "フォルダーはその下のすべてのファイルを表し、Kelvash のウィンドウと同じ順に\n"
        "並びます (隠し項目、特殊ファイル、フォルダーへのリンクは除きます)。\n"
        "パスがないとき、またはパスが - のときは標準入力を読みます。\n"
        "\n"
        "ハッシュ:\n"
        "  -a, --algorithm=名前  crc32 (既定)、md5、rmd128、rmd160、sha1、sha256、\n"
        "                        sha384、sha512、tiger、blake3、sha3-256、sha3-512、\n"
        "                        blake2b、xxh128 (大文字小文字は問いません)。\n"
        "                        ウィンドウの表記 (MD-5、SHA256、TIGER ...) も使えます\n"
        "                        カンマで区切って複数 (md5,sha256)、all で全部: 各ファイルを\n"
        "                        一度だけ読み、ファイルごとにアルゴリズムの順に 1 行ずつ\n"
        "                        表示します (sum と tag の形式)\n"
        "      --format=形式     sum: ハッシュ、空白 2 つ、名前 (既定。sha256sum が\n"
        "                          書き、読む形式)\n"
        "                        tag: アルゴリズム (名前) = ハッシュ (BSD 形式)\n"
        "                        table: ウィンドウのチェック項目の表 (全行)\n"
        "                        csv: ウィンドウのテキスト保存 (UTF-16、カンマ区切り)\n"
        "                        html: ウィンドウの HTML 保存\n"
        "      --lower           coreutils と同じくハッシュを小文字で表示します\n"
        "  -o, --output=ファイル\n"
        "                        出力をファイルに書きます: すべて書くか、書き込み中に\n"
        "                        問題があれば何も書きません\n"
        "\n"
        "検査 (-c):\n"
        "  -c, --check           チェックサム ファイルのハッシュを読んで検査します\n"
        "      --quiet           一致したファイルごとの OK を表示しません\n"
        "      --status          結果を表示しません。終了ステータスで示します\n"
        "      --ignore-missing  存在しないファイルについては何も言いません\n"
        "      --strict          形式の正しくないチェックサム行があれば失敗します\n"
        "  -w, --warn            形式の正しくないチェックサム行をすべて示します\n"
        "\n"
        "比較:\n"
        "      --compare=ファイル\n"
        "                        ファイルのハッシュを求め、一覧の各ファイルに一致 (=)\n"
        "                        か不一致 (x) の印を付けます (ウィンドウの比較欄と同じ)\n"
        "\n"
        "その他:\n"
        "      --selftest        すべてのエンジンの自己テストを、移植版の経路と\n"
        "                        このプロセッサーが使う経路で行います\n"
        "  -h, --help            このヘルプを表示します\n"
        "      --version         バージョンと使用中のエンジンを表示します\n"
        "\n"
        "チェックサム ファイルは sum 形式 (空白 1 つか 2 つ、* はバイナリ)、tag 形式、\n"
        "SFV (名前 CRC32、; はコメント) が読めます。CR LF の行末、バイト順マーク、\n"
        "エスケープした名前 (バックスラッシュで始まる行)、大文字小文字どちらの数字も\n"
        "読めます。名前は現在のフォルダーから、なければチェックサム ファイルの\n"
        "フォルダーから探します。--quiet、--status、--warn は最後のものが効きます。\n"
        "アルゴリズムはタグ、-a、またはハッシュの長さで決まります: 8 は CRC-32、\n"
        "32 は MD5、40 は SHA-1、48 は Tiger、64 は SHA-256、96 は SHA-384、\n"
        "128 は SHA-512 (RIPEMD、BLAKE3、SHA-3、BLAKE2b、XXH3 はタグか -a でのみ)。\n"
        "\n"
        "終了ステータス: すべて成功したとき 0、ハッシュが一致しないかファイルが\n"
        "読めなかったとき 1、使い方の誤りのとき 2。\n"
        "\n"
        "例:\n"
        "  kelvash-cli -a sha256 --lower *.iso > SHA256SUMS\n"
        "  kelvash-cli -c SHA256SUMS\n"
        "  kelvash-cli -c --quiet release.sfv\n"
        "  kelvash-cli -a md5 --compare copy.bin originals/\n");
}

namespace {

// These codes start at 256, above any option letter, so getopt_long's return value alone tells a
// long-only option from 'a', 'c', 'o', 'w' and 'h', and from the ':' and '?' error codes.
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

// The flag pointer is null in every entry, so getopt_long returns each option's last field as its
// result. The all-null entry marks the end of the table.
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

// Only an exact, case-sensitive match counts: "Table" or "SUM" returns false. On false, format
// keeps its old value.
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

// The option's name is put in for %1 of the translated message. NotWhenChecking below does the
// same with the opposite message.
std::string OnlyWhenChecking(const char* option)
{
    return texts::Format(texts::Translate("cli", "%1 オプションはチェックサムの検査でだけ使えます"), {option});
}

std::string NotWhenChecking(const char* option)
{
    return texts::Format(texts::Translate("cli", "%1 オプションはチェックサムの検査では使えません"), {option});
}

// The options given that only make sense in another mode.
// "md5", "md5,sha256" or "all" (every algorithm of the table, in its
// order); a name given twice counts once.
bool AlgorithmList(std::string_view text, std::vector<AlgorithmId>& ids, std::string& error)
{
    // Only the whole text "all" takes this path. It pushes every algorithm of the table, in table
    // order.
    if (text == "all") {
        for (const Algorithm& a : Algorithms()) ids.push_back(a.id);
        return true;
    }
    // Splits on commas. For "md5,sha256": at 0 the comma is at 3 and the name is "md5". Then at is
    // 4, find gives npos, min turns it into the size 10, the name is "sha256", and comma equals
    // the size, so the loop returns.
    for (size_t at = 0;;) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view name = text.substr(at, comma - at);
        const Algorithm* algorithm = AlgorithmByName(name);
        if (!algorithm) {
            error = texts::Format(texts::Translate("cli", "不明なアルゴリズム '%1'"), {std::string(name)});
            return false;
        }
        // A repeated name keeps only its first place: "sha1,md5,sha1" gives sha1 then md5.
        if (std::find(ids.begin(), ids.end(), algorithm->id) == ids.end()) ids.push_back(algorithm->id);
        if (comma == text.size()) return true;
        at = comma + 1;
    }
}

// Returns the message of the first rule broken, in the order checked here, or an empty string when
// the options go together.
std::string Conflicts(const Options& o)
{
    // Format defaults to Sum, so only an explicit table, csv or html, or -c, or --compare rules
    // out a list of algorithms.
    if (!o.moreAlgorithms.empty() &&
        (o.check || !o.compareFile.empty() || (o.format != OutputFormat::Sum && o.format != OutputFormat::Tag)))
        return texts::Translate("cli", "複数のアルゴリズムはハッシュの表示 (sum と tag の形式) にだけ使えます");
    // Without -c, each flag that only tunes checking is an error. With -c, the output-shaping
    // options are the errors instead.
    if (!o.check) {
        if (o.quiet) return OnlyWhenChecking("--quiet");
        if (o.status) return OnlyWhenChecking("--status");
        if (o.ignoreMissing) return OnlyWhenChecking("--ignore-missing");
        if (o.strict) return OnlyWhenChecking("--strict");
        if (o.warn) return OnlyWhenChecking("--warn");
    } else {
        if (o.formatGiven) return NotWhenChecking("--format");
        if (o.lower) return NotWhenChecking("--lower");
        if (!o.compareFile.empty()) return texts::Translate("cli", "--check と --compare は同時に使えません");
    }
    // formatGiven catches even "--format=sum", which leaves format at its default value.
    if (!o.compareFile.empty() && (o.formatGiven || o.lower))
        return texts::Translate("cli", "--compare は自分の行を出力します: --format と --lower は使えません");
    const bool listFormat =
        o.format == OutputFormat::Table || o.format == OutputFormat::Csv || o.format == OutputFormat::Html;
    // The list formats list files by name and size. So they need named paths: no path would mean
    // standard input, and so would "-".
    if (listFormat && !o.check && o.compareFile.empty()) {
        if (o.paths.empty()) return texts::Translate("cli", "--format=table、csv、html には一覧にするファイルが必要です");
        for (const std::string& path : o.paths)
            if (path == "-") return texts::Translate(
                    "cli", "--format=table、csv、html はファイルを名前とサイズで一覧にします: 標準入力は使えません");
    }
    // --selftest takes no paths and no other mode.
    if (o.selfTest && (o.check || !o.compareFile.empty() || !o.paths.empty()))
        return texts::Translate("cli", "--selftest にはパスも他の処理も指定できません");
    return {};
}

}  // namespace

// Returns at the first error with the options read so far. The modes run only when error is empty.
ParsedCommandLine ParseCommandLine(int argc, char** argv)
{
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    ::opterr = 0;
    ::optind = 0;  // 0 makes glibc start afresh
    // getopt_long keeps its place in the globals optind, optarg and optopt, which this loop reads
    // after each call.
    for (;;) {
        // The leading ':' makes a missing argument return ':' rather than '?'. Together with
        // opterr set to 0 above, getopt prints nothing, and every message goes through the
        // translated texts below.
        const int c = ::getopt_long(argc, argv, ":a:co:wh", kLongOptions, nullptr);
        if (c == -1) break;
        // The word that held a bad long option, "--name" (or "--name=...").
        std::string given = ::optind > 0 && ::optind <= argc ? argv[::optind - 1] : "";
        // For "--foo=bar" the word is cut to "--foo", so the message names only the option.
        const bool longForm = given.starts_with("--");
        given = given.substr(0, given.find('='));
        switch (c) {
        case 'a':
        {
            // A fresh list on each -a: "-a md5 -a sha1" leaves only sha1, because algorithm and
            // moreAlgorithms are both assigned anew.
            std::vector<AlgorithmId> ids;
            if (!AlgorithmList(::optarg, ids, parsed.error)) return parsed;
            o.algorithm = ids.front();
            // ids.front() goes to algorithm and the rest to moreAlgorithms. "-a md5,sha256,md5"
            // gives md5 with more = {sha256}.
            o.moreAlgorithms.assign(ids.begin() + 1, ids.end());
            o.algorithmGiven = true;
            break;
        }
        // Set before the name is checked. An unknown name ends the parse anyway.
        case kFormat:
            o.formatGiven = true;
            if (!FormatFromName(::optarg, o.format)) {
                parsed.error = texts::Format(
                    texts::Translate("cli", "不明な形式 '%1' (sum、tag、table、csv、html のいずれかです)"), {::optarg});
                return parsed;
            }
            break;
        case kLower: o.lower = true; break;
        // An explicitly empty value, as in -o '', is refused, because an empty outputFile means
        // standard output.
        case 'o':
            o.outputFile = ::optarg;
            if (o.outputFile.empty()) {
                parsed.error = texts::Translate("cli", "出力ファイル名が空です");
                return parsed;
            }
            break;
        case 'c': o.check = true; break;
        // Of --quiet, --status and --warn the last one given counts, as in
        // coreutils.
        case kQuiet:
            o.quiet = true;
            o.status = o.warn = false;
            break;
        case kStatus:
            o.status = true;
            o.quiet = o.warn = false;
            break;
        case kIgnoreMissing: o.ignoreMissing = true; break;
        case kStrict: o.strict = true; break;
        case 'w':
            o.warn = true;
            o.quiet = o.status = false;
            break;
        case kCompare:
            o.compareFile = ::optarg;
            if (o.compareFile.empty()) {
                parsed.error = texts::Translate("cli", "比較するファイル名が空です");
                return parsed;
            }
            break;
        case kSelfTest: o.selfTest = true; break;
        case 'h': o.help = true; break;
        case kVersion: o.version = true; break;
        // A long option is named as the user typed it. A short one is named by its letter, taken
        // from optopt.
        case ':':
            parsed.error = longForm ? texts::Format(texts::Translate("cli", "オプション '%1' には引数が必要です"), {given})
                                    : texts::Format(texts::Translate("cli", "オプションには引数が必要です -- '%1'"),
                                                    {std::string(1, static_cast<char>(::optopt))});
            return parsed;
        // Gets '?' and any other code not handled above: an unknown long option, or an unknown
        // letter.
        default:
            parsed.error = longForm ? texts::Format(texts::Translate("cli", "認識できないオプション '%1'"), {given})
                                    : texts::Format(texts::Translate("cli", "無効なオプション -- '%1'"),
                                                    {std::string(1, static_cast<char>(::optopt))});
            return parsed;
        }
    }
    // GNU getopt_long moves non-option words behind the options, so paths given between options
    // also end up from optind on. After "--", every word is a path.
    for (int i = ::optind; i < argc; ++i) o.paths.emplace_back(argv[i]);
    // Skipping Conflicts lets "--help" and "--version" work next to any other options.
    if (!o.help && !o.version) parsed.error = Conflicts(o);
    return parsed;
}

}  // namespace kelvash::cli
