// Engines fed side by side from one stream of bytes: each digest is the one
// of its engine alone, for any length, any split into pieces and any
// number of threads; a burnt run leaves nothing behind; an engine's
// exception reaches the caller.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine_fan_out.h"
#include "digest/algorithms.h"
#include "digest/file_digest.h"

namespace kelvash {
namespace {

// The lengths and piece sizes below are set around this block size; the worker-count check expects
// threads only from one whole block up.
constexpr size_t kBlock = EngineFanOut::kBlockBytes;

// The same seed gives the same bytes, so each length can seed with itself. Each char keeps the low
// byte of the generator's output.
std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// The buffer fits the longest digest. Final writes this engine's digest at its start, and only
// a.digestBytes of it become upper-case hex.
std::string DigestText(THC_hash& h, const Algorithm& a)
{
    std::array<uint8_t, kLongestDigestBytes> out{};
    h.Final(out.data());
    return HexUpper(std::span<const uint8_t>(out.data(), static_cast<size_t>(a.digestBytes)));
}

// The reference digest: a fresh engine of the algorithm, fed all the bytes in one Update.
std::string Alone(const Algorithm& a, const std::string& bytes)
{
    const std::unique_ptr<THC_hash> h = a.make();
    h->Init();
    h->Update(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return DigestText(*h, a);
}

// owned keeps the engines alive. sinks holds the same engines as raw pointers in Algorithms()
// order, so sink i is compared with Algorithms()[i].
struct Engines {
    std::vector<std::unique_ptr<THC_hash>> owned;
    std::vector<THC_hash*> sinks;
    Engines()
    {
        for (const Algorithm& a : Algorithms()) {
            owned.push_back(a.make());
            sinks.push_back(owned.back().get());
        }
    }
};

// Feeds pieces of piece bytes, the last one shorter; an empty string gives no Update at all.
void Feed(EngineFanOut& fan, const std::string& bytes, size_t piece)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        fan.Update(bytes.data() + at, static_cast<uint32_t>(std::min(piece, bytes.size() - at)));
}

TEST(EngineFanOut, EveryDigestIsItsEngineAloneForAnyLengthSplitAndThreads)
{
    // 0, 1 and 8191 stay under a block. The rest sit on and either side of the block edge, and 3 *
    // kBlock + 4097 ends inside a partial block.
    const size_t lengths[] = {0, 1, 8191, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 4097};
    const size_t pieces[] = {8192, 7777, kBlock + 3};
    // 64 is more than there are engines in the table, so the worker count must stop at the engine
    // count.
    const unsigned cpus[] = {1, 2, 5, 64};
    for (size_t length : lengths) {
        const std::string bytes = RandomBytes(length, static_cast<unsigned>(length));
        std::vector<std::string> expected;
        for (const Algorithm& a : Algorithms()) expected.push_back(Alone(a, bytes));
        for (size_t piece : pieces) {
            for (unsigned c : cpus) {
                SCOPED_TRACE(testing::Message() << length << " bytes in pieces of " << piece << " on " << c);
                // New engines for each combination, so no state carries from one run to the next.
                Engines e;
                EngineFanOut fan(e.sinks, c);
                fan.Init();
                Feed(fan, bytes, piece);
                fan.Flush();
                for (size_t i = 0; i < e.sinks.size(); ++i)
                    EXPECT_EQ(DigestText(*e.sinks[i], Algorithms()[i]), expected[i]) << Algorithms()[i].cliName;
                // Threads only for more than a block, never more than CPUs or engines.
                EXPECT_EQ(fan.Workers(), length >= kBlock && c > 1 ? std::min<size_t>(c, e.sinks.size()) : 0u);
            }
        }
    }
}

// Burn comes mid-run, before any Flush. Afterwards the fan is uninitialized and Update throws
// EHC_hash. A fresh Init on the same engines must then give the digests of the second input alone.
TEST(EngineFanOut, ABurntRunLeavesNothingForTheNext)
{
    const std::string first = RandomBytes(2 * kBlock + 10, 1);
    const std::string second = RandomBytes(kBlock + 99, 2);
    Engines e;
    EngineFanOut fan(e.sinks, 2);
    fan.Init();
    Feed(fan, first, 8192);
    fan.Burn();
    EXPECT_FALSE(fan.IsInitialized());
    EXPECT_THROW(fan.Update(second.data(), 1), EHC_hash);
    fan.Init();
    Feed(fan, second, 8192);
    fan.Flush();
    for (size_t i = 0; i < e.sinks.size(); ++i)
        EXPECT_EQ(DigestText(*e.sinks[i], Algorithms()[i]), Alone(Algorithms()[i], second));
}

// An engine that fails on its n-th update.
class FailingEngine final : public THC_hash {
public:
    // Counts Update calls from 1 and throws on the failAt-th.
    explicit FailingEngine(int failAt) : failAt_(failAt) {}
    void Init() override { Initialized = true; }
    void Update(const void*, uint32_t) override
    {
        if (++updates_ == failAt_) throw std::runtime_error("engine failed");
    }

private:
    int failAt_;
    int updates_ = 0;
};

TEST(EngineFanOut, AnEnginesExceptionReachesTheCaller)
{
    const std::string bytes = RandomBytes(3 * kBlock, 3);
    for (unsigned cpus : {1u, 2u}) {
        SCOPED_TRACE(cpus);
        // Fails on its second Update. It is paired with MD5, so the fan has two engines, and with
        // two CPUs a 3-block input gets two workers.
        FailingEngine failing(2);
        const std::unique_ptr<THC_hash> md5 = AlgorithmOf(AlgorithmId::Md5).make();
        EngineFanOut fan({md5.get(), &failing}, cpus);
        fan.Init();
        // In turn it raises from the update itself, on threads from Flush.
        EXPECT_THROW(
            {
                Feed(fan, bytes, kBlock);
                fan.Flush();
            },
            std::runtime_error);
        // Burn ends the failed run before the next pass. The fan is declared after both engines,
        // so it is destroyed before them.
        fan.Burn();
    }
}

}  // namespace
}  // namespace kelvash
