// What kelvash-cli does once its command line is read; each returns the
// exit status (0 all good, 1 a mismatch or a file not read).
#pragma once

#include "cli/options.h"

namespace kelvash::cli {

// Digests of the paths in the chosen format.
int RunDigests(const Options& options);
// --format table, csv or html: the window's checked-rows table and list
// exports.
int RunListFormat(const Options& options);
// -c: verifies the checksum files.
int RunCheck(const Options& options);
// --compare: the comparison field's marks and verdict.
int RunCompare(const Options& options);
// --selftest.
int RunSelfTest(const Options& options);
// --version.
int PrintVersion(const Options& options);

}  // namespace kelvash::cli
