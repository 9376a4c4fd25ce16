#include "digest/file_digest.h"

#include <algorithm>
#include <utility>

#include "digest/crc32.h"
#include "digest/io/crc32_file.h"
#include "digest/io/file_stream.h"
#include "digest/io/io_error.h"
#include "platform/mapped_reads.h"
#include "translations/translate.h"

namespace kelvash {

const Algorithm* AlgorithmAt(int index)
{
    if (index < 0 || index >= static_cast<int>(kAlgorithmCount)) return nullptr;
    return &Algorithms()[static_cast<size_t>(index)];
}

std::optional<AlgorithmId> AlgorithmIdAt(int index)
{
    const Algorithm* algorithm = AlgorithmAt(index);
    if (!algorithm) return std::nullopt;
    return algorithm->id;
}

namespace {

// Feeds the file through UpdateStream: the size it had when opened, in
// calls of whole 8192-byte reads, then one piece at a time until a read
// finds the end, so a file that grew since, or a pseudo-file whose size
// reads 0 (/proc/version), is fed whole. A failed read ends the feeding.
// A mapped file cut short under the engine ends as a failed read of the
// file (the engine's state is thrown away after it).
void FeedToTheEnd(THC_hash& component, TFileStream& stream)
{
    // UpdateStream takes a 32-bit count.
    constexpr uint64_t kMaxPiece = 0xFFFFFFFFu / THC_hash::kStreamPiece * THC_hash::kStreamPiece;
    const bool whole = platform::GuardMappedReads([&] {
        for (uint64_t left = stream.Size(); left > 0 && !stream.AtEnd();) {
            const uint64_t piece = std::min(left, kMaxPiece);
            component.UpdateStream(stream, static_cast<uint32_t>(piece));
            left -= piece;
        }
        while (!stream.AtEnd()) component.UpdateStream(stream, THC_hash::kStreamPiece);
    });
    if (!whole) stream.Fail(kFileShrankError);
}

}  // namespace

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

THC_hash& DigestEngines::ComponentFor(AlgorithmId id)
{
    std::unique_ptr<THC_hash>& slot = components_[PositionOf(id)];
    if (!slot) slot = AlgorithmOf(id).make();
    return *slot;
}

DigestResult DigestEngines::FileDigest(const std::string& path, AlgorithmId id)
{
    DigestResult r;
    r.hasRow = true;
    r.algorithm = id;
    switch (AlgorithmOf(id).reader) {
    case FileReader::Crc32Halves: r.text = Crc32Text(FileCrc32(path, control_, gate_)); break;
    case FileReader::Stream: {
        int openError = 0, readError = 0;
        std::string text = ComponentFileDigest(id, path, &openError, &readError);
        return StreamDigestResult(id, std::move(text), openError, readError);
    }
    }
    return r;
}

DigestResult StreamDigestResult(AlgorithmId id, std::string text, int openError, int readError)
{
    DigestResult r;
    r.hasRow = true;
    r.algorithm = id;
    r.text = std::move(text);
    r.openError = openError;
    r.readError = readError;
    r.readFailed = readError != 0;
    r.openFailed = r.text.empty() && !r.readFailed;
    return r;
}

std::string DigestEngines::ComponentFileDigest(AlgorithmId id, const std::string& path, int* openError,
                                               int* readError)
{
    THC_hash& component = ComponentFor(id);
    // The algorithm's position keys how its large files are read (read_way.h).
    if (!FeedFile(component, path, static_cast<int>(PositionOf(id)), openError, readError)) return {};
    std::array<uint8_t, kLongestDigestBytes> digest{};
    component.Final(digest.data());
    return HexUpper(std::span<const uint8_t>(digest.data(), static_cast<size_t>(AlgorithmOf(id).digestBytes)));
}

bool DigestEngines::FeedFile(THC_hash& sink, const std::string& path, int key, int* openError, int* readError)
{
    TFileStream stream;
    stream.MayMap(true);  // FeedToTheEnd guards the reads
    if (!stream.Open(path, key, control_, gate_)) {
        if (openError) *openError = stream.LastError();
        return false;
    }
    sink.Init();
    FeedToTheEnd(sink, stream);
    if (const int err = stream.LastError()) {
        // The bytes before the failure are not the file: no digest, and
        // nothing of them stays in the component.
        sink.Burn();
        if (readError) *readError = err;
        return false;
    }
    return true;
}

}  // namespace kelvash
