// FileCrc32: the CRC-32 of a whole file, read to the end of its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "digest/io/read_control.h"

namespace kelvash {

// CRC-32 of the whole file: register 0xFFFFFFFF, every byte up to the end
// of the data, complemented. Throws EInOutError (digest/io/io_error.h) when
// the file cannot be opened or a read fails; a path that is not a regular
// file is refused without being read. control, when given, is checked
// before every block (a stop throws the ECANCELED error) and counts the
// bytes read.
uint32_t FileCrc32(const std::string& path, TReadControl* control = nullptr, TOpenedFileGate* gate = nullptr);

// Size of CrcBuffer, the most FileCrc32 reads at a time. Reads of 1 MiB
// from the page cache measured 10-15 % faster than reads of 32 KiB, which
// left the register update too little time to keep up.
inline constexpr size_t kCrcBufferSize = size_t{1} << 20;

// Files from this size on are read in two halves at once, the second on a
// thread of its own, and the two registers combined: copying out of the
// page cache is what a CRC-32 of a file costs, and two cores copied a 1 GiB
// file 1.5 times as fast as one. At 16 MiB it paid in a running process
// (2.2 ms against 3.7); at 8 MiB the new thread ate the gain.
inline constexpr uint64_t kCrcSplitFrom = uint64_t{16} << 20;

}  // namespace kelvash
