// Every lane of every lane engine gives, bit for bit, the digest the
// single-stream component gives for the same message: messages of the
// lengths around the padding's edges and one of a mebibyte, fed in pieces
// of mixed sizes, lanes paused while others run on, refilled as their
// messages end, and engines with fewer busy lanes than they have.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "digest/algorithms.h"
#include "digest/lanes/lane_engine.h"
#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

constexpr AlgorithmId kLaneAlgorithms[] = {AlgorithmId::Md5,  AlgorithmId::Ripemd128, AlgorithmId::Ripemd160,
                                           AlgorithmId::Sha1, AlgorithmId::Sha256,    AlgorithmId::Sha384,
                                           AlgorithmId::Sha512};

// Lengths at and around the block, padding and length-field edges of
// 64- and 128-byte blocks, and one long message that outlives the others.
constexpr size_t kLengths[] = {0, 1, 55, 56, 63, 64, 65, 111, 112, 119, 120, 127, 128, 129, (1 << 20) + 3};

struct Message {
    std::vector<uint8_t> bytes;
    std::vector<size_t> pieces;
};

// Two messages of every length (more than any engine has lanes, so lanes
// are refilled), in an order that mixes the long ones among the short.
std::vector<Message> Messages()
{
    std::vector<Message> messages;
    uint32_t seed = 1;
    for (int copy = 0; copy < 2; ++copy) {
        for (size_t length : kLengths) {
            Message m;
            m.bytes = RandomBytes(length, seed);
            m.pieces = RandomPieces(length, seed + 1000);
            seed += 1;
            messages.push_back(std::move(m));
        }
        std::reverse(messages.begin() + static_cast<std::ptrdiff_t>(copy * std::size(kLengths)), messages.end());
    }
    return messages;
}

std::string SingleStreamDigest(AlgorithmId id, const Message& m)
{
    const std::unique_ptr<THC_hash> hash = AlgorithmOf(id).make();
    return DigestOf(*hash, m.bytes);
}

// Runs the messages through the first `use` lanes the way a scheduler
// would: a free lane takes the next message; each round every busy lane
// gets its next piece (some two, some none: paused while the others run),
// a lane whose message is all given is ended, then one Run, and the ended
// lanes' digests are collected. Returns the digests in message order.
std::vector<std::string> DigestInLanes(LaneEngine& engine, const std::vector<Message>& messages, size_t use)
{
    struct Busy {
        size_t message = SIZE_MAX;
        size_t piece = 0;
        size_t at = 0;
        bool ended = false;
    };
    std::vector<Busy> lanes(use);
    std::vector<std::string> digests(messages.size());
    size_t next = 0, done = 0;
    for (size_t round = 0; done < messages.size(); ++round) {
        for (size_t l = 0; l < use; ++l) {
            Busy& b = lanes[l];
            if (b.message == SIZE_MAX) {
                if (next == messages.size()) continue;
                b = Busy{next++};
                engine.Start(l);
            }
            const Message& m = messages[b.message];
            const size_t feeds = (round + l) % 4 == 0 ? 0 : (round + l) % 3 == 0 ? 2 : 1;
            for (size_t f = 0; f < feeds && b.piece < m.pieces.size(); ++f) {
                engine.Update(l, m.bytes.data() + b.at, m.pieces[b.piece]);
                b.at += m.pieces[b.piece++];
            }
            if (b.piece == m.pieces.size() && feeds > 0) {
                engine.End(l);
                b.ended = true;
            }
        }
        engine.Run();
        for (size_t l = 0; l < use; ++l) {
            Busy& b = lanes[l];
            if (!b.ended) continue;
            std::vector<uint8_t> out(static_cast<size_t>(engine.DigestBytes()));
            engine.Digest(l, out.data());
            digests[b.message] = HexUpper(out);
            b = Busy{};
            ++done;
        }
    }
    return digests;
}

void ExpectLanesMatchSingleStream(AlgorithmId id, LaneEngine& engine, size_t use)
{
    const std::vector<Message> messages = Messages();
    const std::vector<std::string> digests = DigestInLanes(engine, messages, use);
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(digests[i], SingleStreamDigest(id, messages[i]))
            << AlgorithmOf(id).caption << " " << engine.VariantName() << ", " << use << " lanes busy, "
            << messages[i].bytes.size() << " bytes";
}

using LaneParam = std::tuple<AlgorithmId, std::string>;

class LaneVariantTest : public ::testing::TestWithParam<LaneParam> {
protected:
    AlgorithmId Id() const { return std::get<0>(GetParam()); }
    const std::string& Variant() const { return std::get<1>(GetParam()); }
    std::unique_ptr<LaneEngine> Make(size_t soloBelow = 0) const { return MakeLaneEngine(Id(), Variant(), soloBelow); }
    void SetUp() override
    {
        if (!LaneVariantRuns(Id(), Variant())) GTEST_SKIP() << Variant() << " needs features this CPU lacks";
    }
};

TEST_P(LaneVariantTest, EveryLaneMatchesSingleStream)
{
    const auto engine = Make();
    ASSERT_TRUE(engine);
    ExpectLanesMatchSingleStream(Id(), *engine, engine->Lanes());
}

// Idle lanes are masked out: their chaining words must survive the steps.
TEST_P(LaneVariantTest, FewerBusyLanesThanTheEngineHas)
{
    const auto engine = Make();
    ASSERT_TRUE(engine);
    for (size_t use : {size_t{1}, size_t{2}, engine->Lanes() - 1}) ExpectLanesMatchSingleStream(Id(), *engine, use);
}

// Below the break-even count the busy lanes run one by one on the
// single-stream engine, alone or between lane steps.
TEST_P(LaneVariantTest, LanesRunAloneBelowTheBreakEvenCount)
{
    for (size_t soloBelow : {size_t{3}, kMaxLanes + 1}) {
        const auto engine = Make(soloBelow);
        ASSERT_TRUE(engine);
        ExpectLanesMatchSingleStream(Id(), *engine, engine->Lanes());
    }
}

// A lane started again while it holds given bytes drops them; an ended
// lane takes no more bytes and gives no digest before it has run.
TEST_P(LaneVariantTest, RestartDropsAndMisuseThrows)
{
    const auto engine = Make();
    ASSERT_TRUE(engine);
    const std::vector<uint8_t> junk = RandomBytes(300, 7);
    const Message abc{{'a', 'b', 'c'}, {3}};
    engine->Start(0);
    engine->Update(0, junk.data(), junk.size());
    engine->Start(0);
    engine->Update(0, abc.bytes.data(), abc.bytes.size());
    engine->End(0);
    EXPECT_THROW(engine->Update(0, junk.data(), 1), std::logic_error);
    EXPECT_THROW(engine->End(0), std::logic_error);
    std::vector<uint8_t> out(static_cast<size_t>(engine->DigestBytes()));
    EXPECT_THROW(engine->Digest(0, out.data()), std::logic_error);
    engine->Run();
    engine->Digest(0, out.data());
    EXPECT_EQ(HexUpper(out), SingleStreamDigest(Id(), abc));
    EXPECT_THROW(engine->Digest(0, out.data()), std::logic_error);
    EXPECT_THROW(engine->Start(engine->Lanes()), std::logic_error);
}

std::vector<LaneParam> AllLaneVariants()
{
    std::vector<LaneParam> params;
    for (AlgorithmId id : kLaneAlgorithms)
        for (std::string_view name : LaneVariantNames(id)) params.emplace_back(id, std::string(name));
    return params;
}

std::string LaneParamName(const ::testing::TestParamInfo<LaneParam>& info)
{
    std::string name = std::string(AlgorithmOf(std::get<0>(info.param)).caption) + "_" + std::get<1>(info.param);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneVariantTest, ::testing::ValuesIn(AllLaneVariants()), LaneParamName);

// The engine the program would use, on the variant measured fastest here.
TEST(MeasuredLaneEngine, EveryAlgorithmMatchesSingleStream)
{
    for (AlgorithmId id : kLaneAlgorithms) {
        const LaneMeasurement* measured = MeasuredLanes(id);
        ASSERT_NE(measured, nullptr) << AlgorithmOf(id).caption;
        EXPECT_TRUE(LaneVariantRuns(id, measured->variant)) << measured->variant;
        const auto engine = MakeLaneEngine(id);
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->VariantName(), measured->variant);
        ExpectLanesMatchSingleStream(id, *engine, engine->Lanes());
    }
}

TEST(MeasuredLaneEngine, TableAndCrcAlgorithmsHaveNoLanes)
{
    for (AlgorithmId id : {AlgorithmId::Crc32, AlgorithmId::Tiger}) {
        EXPECT_TRUE(LaneVariantNames(id).empty());
        EXPECT_EQ(MakeLaneEngine(id), nullptr);
        EXPECT_EQ(MeasuredLanes(id), nullptr);
        EXPECT_FALSE(LanesPayOff(id));
    }
}

// While the tests force the portable engines, so do the lanes.
TEST(MeasuredLaneEngine, ForcedPortableTakesThePortableLanes)
{
    cpu::ForcePortable(true);
    const auto engine = MakeLaneEngine(AlgorithmId::Md5);
    const bool paysOff = LanesPayOff(AlgorithmId::Md5);
    cpu::ForcePortable(false);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->VariantName(), LaneVariantNames(AlgorithmId::Md5).front());
    EXPECT_FALSE(paysOff);
}

}  // namespace
}  // namespace kelvash::testing
