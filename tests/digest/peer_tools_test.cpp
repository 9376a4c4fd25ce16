// BLAKE3 and XXH3-128 against the tools people check downloads with
// (b3sum, xxhsum -H2), at lengths across blocks, stripes and chunks. Runs
// where the tools are installed (scripts/setup.sh installs them).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "digest/blake3.h"
#include "digest/xxh3.h"
#include "tree_engine_checks.h"

namespace kelvash::testing {
namespace {

namespace fs = std::filesystem;

#if !defined(_WIN32)
// The first word the command prints, or "" when it cannot be run.
std::string FirstWord(const std::string& command)
{
    // Standard error is sent to /dev/null so a tool's warnings never become the first word; if the
    // command cannot start, the output stays empty and the function returns "".
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    ::pclose(pipe);
    // Keeps the text up to the first space, tab or newline, which drops the trailing newline and
    // any file name the tool prints after the digest.
    return out.substr(0, out.find_first_of(" \t\n"));
}

// `command -v` exits with 0 only when the shell finds the tool on the PATH.
bool Installed(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }
#endif

struct Peer {
    const char* tool;
    // The test appends the file's path in single quotes.
    const char* command;  // the file's name follows
    // Gives our own hex digest of the same bytes, to compare with the tool's first word.
    std::string (*ours)(std::span<const uint8_t>);
};

const Peer kPeers[] = {
    {"b3sum", "b3sum --no-names", [](std::span<const uint8_t> d) { return HexOf<THC_blake3>(d); }},
    {"xxhsum", "xxhsum -H2", [](std::span<const uint8_t> d) { return HexOf<THC_xxh3_128>(d); }},
};

class PeerTools : public ::testing::TestWithParam<Peer> {};

TEST_P(PeerTools, AgreeAtBlockAndChunkEdges)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the peers are checked on Linux";
#else
    const Peer& peer = GetParam();
    if (!Installed(peer.tool)) GTEST_SKIP() << peer.tool << " is not installed";
    // One random buffer with seed 17; every length below is a prefix of it.
    const std::vector<uint8_t> data = RandomBytes((1 << 20) + 3, 17);
    // The process id in the name keeps test runs that happen at the same time from sharing one
    // temporary file.
    const fs::path file = fs::temp_directory_path() / ("kelvash_peer_" + std::to_string(::getpid()));
    // The lengths sit on and either side of the sizes where the algorithms change how they cut
    // input, such as BLAKE3's 64-byte block and 1024-byte chunk and XXH3's 240-byte short-input
    // limit.
    for (size_t length : {0, 1, 63, 64, 65, 135, 136, 137, 240, 241, 1023, 1024, 1025, 2049, 16 * 1024 + 1,
                          (1 << 20) + 3}) {
        {
            // The stream is closed at the end of this scope, so the bytes are on disk before the
            // tool reads the file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(length));
        }
        const std::string theirs = FirstWord(std::string(peer.command) + " '" + file.string() + "'");
        EXPECT_EQ(peer.ours(std::span(data.data(), length)), theirs) << peer.tool << ", " << length << " bytes";
    }
    fs::remove(file);
#endif
}

INSTANTIATE_TEST_SUITE_P(Tools, PeerTools, ::testing::ValuesIn(kPeers),
                         [](const ::testing::TestParamInfo<Peer>& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace kelvash::testing
