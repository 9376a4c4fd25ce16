// What the in-memory benches share: their options, the buffer they hash
// and the median of their rounds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct Options {
    int rounds = 0;
    std::string only;  // ",md5,sha256," or empty for every algorithm

    bool Wants(std::string_view algorithm) const
    {
        return only.empty() || only.find("," + std::string(algorithm) + ",") != std::string::npos;
    }
};

// [--rounds N] [--only a,b,...]; false (after the usage line) on anything else.
inline bool ReadOptions(int argc, char** argv, const char* program, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) options.rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) options.only = "," + std::string(argv[++i]) + ",";
        else options.rounds = 0;
        if (options.rounds < 1) break;
    }
    if (options.rounds >= 1) return true;
    std::fprintf(stderr, "usage: %s [--rounds N] [--only crc32,md5,...]\n", program);
    return false;
}

// Bytes from a fixed seed, the same in every run.
inline std::vector<uint8_t> RandomBuffer(size_t size)
{
    std::vector<uint8_t> buffer(size);
    std::mt19937_64 random(20261213);
    for (auto& b : buffer) b = static_cast<uint8_t>(random());
    return buffer;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace bench
