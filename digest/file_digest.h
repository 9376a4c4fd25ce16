// The algorithm table and the digest text of one file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "digest/hash_component.h"
#include "digest/io/read_control.h"
#include "digest/md5.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/tiger.h"

namespace kelvash {

// One row of the algorithm table; AlgorithmIndex is the row's position.
struct AlgorithmInfo {
    std::string_view caption;      // the HashGrop item
    std::string_view cliName;      // kelvash-cli -a NAME
    int digestBytes;
    int hashColumnWidth;           // pixels of the "Hash" column
};

inline constexpr int kAlgorithmCount = 9;
extern const std::array<AlgorithmInfo, kAlgorithmCount> kAlgorithms;

// The row for an AlgorithmIndex, or nullptr outside 0 to 8.
const AlgorithmInfo* AlgorithmAt(int index);
// Index for a command-line name or a caption, without regard to case; -1
// when there is none.
int AlgorithmFromName(std::string_view name);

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
    bool hasRow = false;       // the index named a row of the table
    std::string text;          // the digest text; empty when none was computed
    int width = 0;             // the "Hash" column width for the algorithm
    bool openFailed = false;   // component path: the file could not be opened
    int openError = 0;         // its errno
    bool readFailed = false;   // component path: a read failed part-way
    int readError = 0;         // its errno
};

// The eight hash components the main window owns, and the digest routines
// that drive them. Not for use by two callers at once.
class DigestEngines {
public:
    THC_md5 tMD5;
    THC_ripemd128 tRMD128;
    THC_ripemd160 tRMD160;
    THC_sha1 tSHA1;
    THC_sha256 tSHA256;
    THC_sha384 tSHA384;
    THC_sha512 tSHA512;
    THC_tiger tTIGER;

    // The component of an index 1 to 8, else nullptr.
    THC_hash* ComponentFor(int index);

    // Every file these engines read from now on checks control's stop per
    // block and counts its bytes there (digest/io/read_control.h); a
    // stopped file ends as a failed read with ECANCELED. Null: none.
    void SetReadControl(TReadControl* control) { control_ = control; }
    // Every file these engines open from now on passes gate before its
    // first read (digest/io/read_control.h). Null: none.
    void SetOpenedFileGate(TOpenedFileGate* gate) { gate_ = gate; }

    // The digest of one file with the algorithm of index, read to the end
    // of its data. CRC-32 errors leave as EInOutError; on the component path
    // a file that cannot be opened gives openFailed, one whose reading fails
    // part-way readFailed, each with an empty text, and the caller tells the
    // user. A digest is given only when every byte was read.
    DigestResult FileDigest(const std::string& path, int index);

    // Init, the whole file through UpdateStream, Final. Files of 4 GiB and
    // more are fed in several UpdateStream calls. Empty text when the file
    // cannot be opened (errno in *openError) or a read fails (errno in
    // *readError).
    std::string ComponentFileDigest(THC_hash& component, int digestBytes, const std::string& path,
                                    int* openError = nullptr, int* readError = nullptr);

private:
    TReadControl* control_ = nullptr;
    TOpenedFileGate* gate_ = nullptr;
};

}  // namespace kelvash
