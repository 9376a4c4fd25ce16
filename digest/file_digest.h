// The digest text of one file, by the algorithm table (digest/algorithms.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "digest/algorithms.h"
#include "digest/hash_component.h"
#include "digest/io/read_control.h"

namespace kelvash {

// The row at an AlgorithmIndex (the window's item, the table's position),
// or nullptr outside the table (-1: no item selected).
const Algorithm* AlgorithmAt(int index);
// The same as an id: none outside the table.
std::optional<AlgorithmId> AlgorithmIdAt(int index);

// Upper-case hexadecimal, two digits a byte, no separators.
std::string HexUpper(std::span<const uint8_t> bytes);
// Exactly eight upper-case hexadecimal digits.
std::string Crc32Text(uint32_t crc);
// The message for a file the components cannot open.
std::string CannotOpenText(const std::string& path);
// The message for a file whose reading failed part-way (errno err), on a
// second line the reason.
std::string CannotReadText(const std::string& path, int err);

struct DigestResult {
    bool hasRow = false;       // an algorithm ran (none: the window had no item selected)
    AlgorithmId algorithm{};   // that algorithm
    std::string text;          // the digest text; empty when none was computed
    bool openFailed = false;   // component path: the file could not be opened
    int openError = 0;         // its errno
    bool readFailed = false;   // component path: a read failed part-way
    int readError = 0;         // its errno
};

// The result of a stream-path digest: the digest text, or (text empty) the
// errno of the open or of the read that failed (0: none).
DigestResult StreamDigestResult(AlgorithmId id, std::string text, int openError, int readError);

// One hash component per algorithm, made on first use, and the digest
// routines that drive them. Not for use by two callers at once.
class DigestEngines {
public:
    // The component of an algorithm.
    THC_hash& ComponentFor(AlgorithmId id);

    // Every file these engines read from now on checks control's stop per
    // block and counts its bytes there (digest/io/read_control.h); a
    // stopped file ends as a failed read with ECANCELED. Null: none.
    void SetReadControl(TReadControl* control) { control_ = control; }
    // Every file these engines open from now on passes gate before its
    // first read (digest/io/read_control.h). Null: none.
    void SetOpenedFileGate(TOpenedFileGate* gate) { gate_ = gate; }

    // The digest of one file with the algorithm, read to the end of its
    // data. Errors of the CRC-32 reader leave as EInOutError; on the stream
    // path a file that cannot be opened gives openFailed, one whose reading
    // fails part-way readFailed, each with an empty text, and the caller
    // tells the user. A digest is given only when every byte was read.
    DigestResult FileDigest(const std::string& path, AlgorithmId id);

    // Init, the whole file through UpdateStream, Final. Files of 4 GiB and
    // more are fed in several UpdateStream calls. Empty text when the file
    // cannot be opened (errno in *openError) or a read fails (errno in
    // *readError).
    std::string ComponentFileDigest(AlgorithmId id, const std::string& path, int* openError = nullptr,
                                    int* readError = nullptr);

    // Opens path and feeds sink (Init first) every byte of it, as
    // ComponentFileDigest reads; key chooses how a large file is read
    // (read_way.h). False when it cannot be opened (errno in *openError)
    // or a read fails (errno in *readError, sink burnt); the caller then
    // calls Final.
    bool FeedFile(THC_hash& sink, const std::string& path, int key, int* openError = nullptr,
                  int* readError = nullptr);

private:
    std::array<std::unique_ptr<THC_hash>, kAlgorithmCount> components_;
    TReadControl* control_ = nullptr;
    TOpenedFileGate* gate_ = nullptr;
};

}  // namespace kelvash
