#include "core/checksum_file.h"

#include <cctype>
#include <optional>
#include <utility>

#include "core/sum_lines.h"
#include "platform/file_system.h"

namespace kelvash {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line's shape before its algorithm is settled.
struct Candidate {
    std::string tag;  // as written, when the line has one
    std::string name;
    std::string digest;
    const Algorithm* taggedAlgorithm = nullptr;  // from the tag, when the line has one
};

// "[\]TAG (NAME) = DIGEST", blanks around "=" optional, rhash's padding
// between TAG and "(" allowed. The name is taken up to the last ")"
// before the digest, so a name holding ") = " still reads right.
enum class TagShape { NotTag, Known, Unknown };
TagShape ParseTagLine(std::string_view line, Candidate& out)
{
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    size_t i = 0;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-')) ++i;
    if (i == 0) return TagShape::NotTag;
    const std::string_view tag = line.substr(0, i);
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] != '(') return TagShape::NotTag;
    const size_t nameStart = i + 1;

    size_t end = line.size();
    while (end > nameStart && IsHex(line[end - 1])) --end;
    const std::string_view digest = line.substr(end);
    size_t j = end;
    while (j > nameStart && IsBlank(line[j - 1])) --j;
    if (digest.empty() || j == nameStart || line[j - 1] != '=') return TagShape::NotTag;
    --j;
    while (j > nameStart && IsBlank(line[j - 1])) --j;
    if (j == nameStart || line[j - 1] != ')') return TagShape::NotTag;
    const std::string_view name = line.substr(nameStart, j - 1 - nameStart);
    if (name.empty()) return TagShape::NotTag;

    if (escaped) {
        if (!UnescapeName(name, out.name)) return TagShape::NotTag;
    } else {
        out.name = name;
    }
    out.digest = digest;
    out.tag = tag;
    out.taggedAlgorithm = AlgorithmByName(tag);
    if (out.taggedAlgorithm) return TagShape::Known;
    // "0123abcd (x) = ..." is rather a sum line whose name has that shape.
    for (char c : tag)
        if (!IsHex(c)) return TagShape::Unknown;
    return TagShape::NotTag;
}

// "[\]DIGEST NAME", "DIGEST  NAME" or "DIGEST *NAME".
std::optional<Candidate> ParseSumLine(std::string_view line)
{
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    size_t i = 0;
    while (i < line.size() && IsHex(line[i])) ++i;
    if (i == 0 || i == line.size() || !IsBlank(line[i])) return std::nullopt;
    Candidate c;
    c.digest = line.substr(0, i);
    size_t nameStart = i + 1;
    // The second blank is coreutils' text-mode mark, "*" its binary mark.
    if (nameStart < line.size() && (line[nameStart] == ' ' || line[nameStart] == '*')) ++nameStart;
    const std::string_view name = line.substr(nameStart);
    if (name.empty()) return std::nullopt;
    if (escaped) {
        if (!UnescapeName(name, c.name)) return std::nullopt;
    } else {
        c.name = name;
    }
    return c;
}

// "NAME DIGEST": the last blank-separated word is the digest.
std::optional<Candidate> ParseSfvLine(std::string_view line)
{
    size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1])) --end;
    size_t start = end;
    while (start > 0 && IsHex(line[start - 1])) --start;
    if (start == end || start == 0 || !IsBlank(line[start - 1])) return std::nullopt;
    size_t nameEnd = start;
    while (nameEnd > 0 && IsBlank(line[nameEnd - 1])) --nameEnd;
    if (nameEnd == 0) return std::nullopt;
    Candidate c;
    c.name = line.substr(0, nameEnd);
    c.digest = line.substr(start, end - start);
    return c;
}

// The algorithm of an untagged digest: the one given, when its length
// fits, else the one its length stands for.
const Algorithm* UntaggedAlgorithm(const Candidate& c, std::optional<AlgorithmId> given)
{
    if (given) return AlgorithmOf(*given).DigestDigits() == c.digest.size() ? &AlgorithmOf(*given) : nullptr;
    return AlgorithmByDigestDigits(c.digest.size());
}

// SFV's own digest.
size_t Crc32Digits() { return AlgorithmOf(AlgorithmId::Crc32).DigestDigits(); }

// Whether a candidate can be an entry: a digest of its algorithm's length
// and a name without a NUL byte (which can name no file).
bool Fits(const std::optional<Candidate>& c, std::optional<AlgorithmId> given)
{
    return c && UntaggedAlgorithm(*c, given) && c->name.find('\0') == std::string::npos;
}

// c fits: its algorithm is known.
void Accept(Candidate&& c, std::optional<AlgorithmId> given, ChecksumLine& out)
{
    out.kind = ChecksumLineKind::Entry;
    out.entry.algorithm = (c.taggedAlgorithm ? c.taggedAlgorithm : UntaggedAlgorithm(c, given))->id;
    out.entry.fromLength = !c.taggedAlgorithm && !given;
    out.entry.name = std::move(c.name);
    out.entry.digest = std::move(c.digest);
}

// What one line may be before the file's form is known: settled (a
// comment, a tag line, nothing at all), or a sum line, an SFV line or
// both. sfv is any digest length here.
struct LineShapes {
    ChecksumLine settled;
    bool isSettled = false;
    bool sfvComment = false;
    std::optional<Candidate> sum;
    std::optional<Candidate> sfv;
};

LineShapes ShapesOf(std::string_view line, std::optional<AlgorithmId> given)
{
    LineShapes shapes;
    ChecksumLine& out = shapes.settled;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    shapes.isSettled = true;
    if (first == line.size() || line[first] == '#' || line[first] == ';') {
        out.kind = ChecksumLineKind::Ignored;
        shapes.sfvComment = first < line.size() && line[first] == ';';
        return shapes;
    }
    // Blanks before the digest or the tag are skipped, as coreutils skips
    // them; an SFV name keeps its own.
    const std::string_view rest = line.substr(first);
    Candidate tagged;
    switch (ParseTagLine(rest, tagged)) {
    case TagShape::Known:
        if (tagged.taggedAlgorithm->DigestDigits() == tagged.digest.size() &&
            tagged.name.find('\0') == std::string::npos)
            Accept(std::move(tagged), given, out);
        return shapes;
    case TagShape::Unknown: out.kind = ChecksumLineKind::UnknownAlgorithm; return shapes;
    case TagShape::NotTag: break;
    }
    shapes.isSettled = false;
    shapes.sum = ParseSumLine(rest);
    shapes.sfv = ParseSfvLine(line);
    if (!Fits(shapes.sum, given)) shapes.sum.reset();
    if (!Fits(shapes.sfv, given)) shapes.sfv.reset();
    if (!shapes.sum && !shapes.sfv) shapes.isSettled = true;  // Malformed
    return shapes;
}

// The line as a file of that form reads it. In an SFV file "NAME DIGEST"
// is read before "DIGEST NAME" and with any digest length; elsewhere
// "NAME DIGEST" is taken for SFV's own CRC-32 only: with longer digests it
// would take in broken lines of the other forms ("MD5 () = ...").
ChecksumLine Resolve(LineShapes&& shapes, bool sfv, std::optional<AlgorithmId> given)
{
    if (shapes.isSettled) return std::move(shapes.settled);
    ChecksumLine out;
    if (!sfv && shapes.sfv && shapes.sfv->digest.size() != Crc32Digits()) shapes.sfv.reset();
    std::optional<Candidate>& first = sfv ? shapes.sfv : shapes.sum;
    std::optional<Candidate>& second = sfv ? shapes.sum : shapes.sfv;
    if (first)
        Accept(std::move(*first), given, out);
    else if (second)
        Accept(std::move(*second), given, out);
    return out;
}

// What a line tells of its file's form: an SFV comment, or a line only one
// form reads (SFV with a CRC-32 only: see Resolve).
enum class FormHint { None, Sum, Sfv };
FormHint HintOf(const LineShapes& shapes)
{
    if (shapes.sfvComment) return FormHint::Sfv;
    if (shapes.isSettled) return FormHint::None;
    if (shapes.sum && !shapes.sfv) return FormHint::Sum;
    if (shapes.sfv && !shapes.sum && shapes.sfv->digest.size() == Crc32Digits()) return FormHint::Sfv;
    return FormHint::None;
}

// Whether the form decides how the line reads.
bool DependsOnForm(const LineShapes& shapes)
{
    return !shapes.isSettled && (shapes.sfv || !shapes.sum);
}

}  // namespace

std::optional<ChecksumLineParts> SplitChecksumLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    Candidate c;
    if (ParseTagLine(line, c) == TagShape::NotTag) {
        std::optional<Candidate> sum = ParseSumLine(line);
        if (!sum) return std::nullopt;
        c = std::move(*sum);
    }
    return ChecksumLineParts{std::move(c.tag), std::move(c.name), std::move(c.digest)};
}

ChecksumLine ParseChecksumLine(std::string_view line, const ChecksumParseOptions& options)
{
    return Resolve(ShapesOf(line, options.givenAlgorithm), options.sfvFirst, options.givenAlgorithm);
}

ChecksumReader::ChecksumReader(const ChecksumParseOptions& options, LineSink sink)
    : options_(options), sink_(std::move(sink)), form_(options.sfvFirst ? Form::Sfv : Form::Undecided)
{
}

void ChecksumReader::Feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (!tooLong_) {
            if (partial_.size() + piece.size() > kMaxChecksumLine) {
                // Told at once, so a line without end (-c /dev/zero) is
                // reported before it ends; its bytes are not kept.
                tooLong_ = true;
                partial_.clear();
                partial_.shrink_to_fit();
                LineDone(std::nullopt);
            } else {
                partial_ += piece;
            }
        }
        if (end == std::string_view::npos) return;
        bytes.remove_prefix(end + 1);
        if (tooLong_)
            tooLong_ = false;
        else
            LineDone(std::string_view(partial_));
        partial_.clear();
    }
}

void ChecksumReader::Finish()
{
    if (!partial_.empty() && !tooLong_) LineDone(std::string_view(partial_));
    partial_.clear();
    tooLong_ = false;
    if (form_ == Form::Undecided) Decide(FormByNames());
}

ChecksumReader::Form ChecksumReader::FormByNames() const
{
    if (!options_.nameExists) return Form::Sum;
    size_t sumNames = 0, sfvNames = 0;
    for (const HeldLine& h : held_) {
        if (!h.text) continue;
        const LineShapes shapes = ShapesOf(*h.text, options_.givenAlgorithm);
        if (shapes.sum && options_.nameExists(shapes.sum->name)) ++sumNames;
        if (shapes.sfv && shapes.sfv->digest.size() == Crc32Digits() && options_.nameExists(shapes.sfv->name))
            ++sfvNames;
    }
    return sfvNames > sumNames ? Form::Sfv : Form::Sum;
}

void ChecksumReader::LineDone(std::optional<std::string_view> line)
{
    const size_t number = ++number_;
    if (line && number == 1) {
        static constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (line->substr(0, kBom.size()) == kBom) line->remove_prefix(kBom.size());
    }
    if (!line) {
        if (held_.empty())
            Deliver(ChecksumLine{}, number);  // Malformed
        else
            Hold(std::nullopt, number);
        return;
    }
    LineShapes shapes = ShapesOf(*line, options_.givenAlgorithm);
    if (form_ == Form::Undecided) {
        switch (HintOf(shapes)) {
        case FormHint::Sum: Decide(Form::Sum); break;
        case FormHint::Sfv: Decide(Form::Sfv); break;
        case FormHint::None: break;
        }
    }
    if (form_ != Form::Undecided || (held_.empty() && !DependsOnForm(shapes))) {
        Deliver(Resolve(std::move(shapes), form_ == Form::Sfv, options_.givenAlgorithm), number);
        return;
    }
    Hold(std::string(*line), number);
}

void ChecksumReader::Hold(std::optional<std::string> line, size_t number)
{
    // Held, with every line after it, until a line tells the form or the
    // held lines reach their bound; then their names decide.
    heldBytes_ += sizeof(HeldLine) + (line ? line->size() : 0);
    held_.push_back({std::move(line), number});
    if (heldBytes_ > kMaxHeldBytes) Decide(FormByNames());
}

void ChecksumReader::Decide(Form form)
{
    form_ = form;
    std::deque<HeldLine> held;
    held.swap(held_);
    heldBytes_ = 0;
    for (HeldLine& h : held) {
        if (h.text)
            Deliver(ParseChecksumLine(*h.text, {options_.givenAlgorithm, form == Form::Sfv}), h.number);
        else
            Deliver(ChecksumLine{}, h.number);
    }
}

void ChecksumReader::Deliver(ChecksumLine&& line, size_t number)
{
    line.entry.line = number;
    sink_(std::move(line));
}

ChecksumList ParseChecksumText(std::string_view text, const ChecksumParseOptions& options)
{
    ChecksumList list;
    ChecksumReader reader(options, [&](ChecksumLine&& parsed) {
        switch (parsed.kind) {
        case ChecksumLineKind::Ignored: break;
        case ChecksumLineKind::Entry: list.entries.push_back(std::move(parsed.entry)); break;
        case ChecksumLineKind::Malformed: list.malformedLines.push_back(parsed.entry.line); break;
        case ChecksumLineKind::UnknownAlgorithm: list.unknownAlgorithmLines.push_back(parsed.entry.line); break;
        }
    });
    reader.Feed(text);
    reader.Finish();
    return list;
}

bool IsSfvFileName(std::string_view path)
{
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".sfv";
}

std::string ListedFilePath(const std::string& checksumFile, const std::string& name)
{
    if (checksumFile == "-" || platform::IsAbsolutePath(name)) return name;
    const std::string folder = platform::ParentFolder(checksumFile);
    if (folder == ".") return name;
    return platform::JoinPath(folder, name);
}

std::string FindListedFile(const std::string& checksumFile, const std::string& name)
{
    const std::string beside = ListedFilePath(checksumFile, name);
    if (beside == name || platform::StatPath(name).kind != platform::EntryKind::Missing) return name;
    return platform::StatPath(beside).kind != platform::EntryKind::Missing ? beside : name;
}

}  // namespace kelvash
