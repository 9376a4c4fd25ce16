#include "digest/file_digest.h"

#include <algorithm>
#include <cctype>

#include "digest/crc32.h"
#include "digest/io/crc32_file.h"
#include "digest/io/file_stream.h"
#include "digest/io/io_error.h"
#include "translations/translate.h"

namespace kelvash {

const std::array<AlgorithmInfo, kAlgorithmCount> kAlgorithms = {{
    {"CRC-32", "crc32", 4, 70},
    {"MD-5", "md5", 16, 230},
    {"RMD128", "rmd128", 16, 230},
    {"RMD160", "rmd160", 20, 280},
    {"SHA-1", "sha1", 20, 280},
    {"SHA256", "sha256", 32, 450},
    {"SHA384", "sha384", 48, 670},
    {"SHA512", "sha512", 64, 750},
    {"TIGER", "tiger", 24, 360},
}};

const AlgorithmInfo* AlgorithmAt(int index)
{
    if (index < 0 || index >= kAlgorithmCount) return nullptr;
    return &kAlgorithms[static_cast<size_t>(index)];
}

namespace {

// Feeds the file through UpdateStream: the size it had when opened, in
// calls of whole 8192-byte reads, then one piece at a time until a read
// finds the end, so a file that grew since, or a pseudo-file whose size
// reads 0 (/proc/version), is fed whole. A failed read ends the feeding.
void FeedToTheEnd(THC_hash& component, TFileStream& stream)
{
    // UpdateStream takes a 32-bit count.
    constexpr uint64_t kMaxPiece = 0xFFFFFFFFu / THC_hash::kStreamPiece * THC_hash::kStreamPiece;
    for (uint64_t left = stream.Size(); left > 0 && !stream.AtEnd();) {
        const uint64_t piece = std::min(left, kMaxPiece);
        component.UpdateStream(stream, static_cast<uint32_t>(piece));
        left -= piece;
    }
    while (!stream.AtEnd()) component.UpdateStream(stream, THC_hash::kStreamPiece);
}

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

int AlgorithmFromName(std::string_view name)
{
    for (int i = 0; i < kAlgorithmCount; ++i) {
        const AlgorithmInfo& a = kAlgorithms[static_cast<size_t>(i)];
        if (SameLetters(name, a.cliName) || SameLetters(name, a.caption)) return i;
    }
    return -1;
}

std::string HexUpper(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string Crc32Text(uint32_t crc)
{
    const uint8_t be[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                           static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    return HexUpper(be);
}

std::string CannotOpenText(const std::string& path)
{
    return texts::Format(texts::Translate("digest", "%1 を開けません"), {path});
}

std::string CannotReadText(const std::string& path, int err)
{
    return texts::Format(texts::Translate("digest", "%1 を読み込めません\n%2"), {path, EInOutError::TextForErrno(err)});
}

THC_hash* DigestEngines::ComponentFor(int index)
{
    switch (index) {
    case 1: return &tMD5;
    case 2: return &tRMD128;
    case 3: return &tRMD160;
    case 4: return &tSHA1;
    case 5: return &tSHA256;
    case 6: return &tSHA384;
    case 7: return &tSHA512;
    case 8: return &tTIGER;
    default: return nullptr;
    }
}

DigestResult DigestEngines::FileDigest(const std::string& path, int index)
{
    DigestResult r;
    const AlgorithmInfo* info = AlgorithmAt(index);
    if (!info) return r;
    r.hasRow = true;
    r.width = info->hashColumnWidth;
    if (index == 0) {
        r.text = Crc32Text(FileCrc32(path, control_, gate_));
    } else {
        r.text = ComponentFileDigest(*ComponentFor(index), info->digestBytes, path, &r.openError, &r.readError);
        r.readFailed = r.readError != 0;
        r.openFailed = r.text.empty() && !r.readFailed;
    }
    return r;
}

std::string DigestEngines::ComponentFileDigest(THC_hash& component, int digestBytes,
                                               const std::string& path, int* openError, int* readError)
{
    // The engine's index keys how its large files are read (read_way.h).
    int engine = -1;
    for (int i = 1; i < kAlgorithmCount; ++i)
        if (ComponentFor(i) == &component) engine = i;
    TFileStream stream;
    if (!stream.Open(path, engine, control_, gate_)) {
        if (openError) *openError = stream.LastError();
        return {};
    }
    component.Init();
    FeedToTheEnd(component, stream);
    if (const int err = stream.LastError()) {
        // The bytes before the failure are not the file: no digest, and
        // nothing of them stays in the component.
        component.Burn();
        if (readError) *readError = err;
        return {};
    }
    std::array<uint8_t, 64> digest{};
    component.Final(digest.data());
    stream.Close();
    return HexUpper(std::span<const uint8_t>(digest.data(), static_cast<size_t>(digestBytes)));
}

}  // namespace kelvash
