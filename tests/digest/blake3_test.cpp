// BLAKE3: the official test vectors, the tree's edges fed in pieces, and
// every variant's chunks and parents against the portable ones.
#include "digest/blake3.h"

#include "digest/memory_stream.h"
#include "tree_engine_checks.h"

namespace kelvash::testing {
namespace {

struct Vector {
    size_t length;
    const char* hex;
};

// The official vectors' input: byte i is i mod 251.
std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i % 251);
    return out;
}

// The first 32 bytes of the official vectors' "hash" field (unkeyed).
constexpr Vector kOfficial[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
    {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
    {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
    {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833"},
    {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
    {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205"},
    {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f"},
    {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a"},
    {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
    {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
    {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47"},
    {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
};

TEST(Blake3, OfficialVectorsWholeByteAtATimeAndInPieces)
{
    for (const Vector& v : kOfficial) {
        SCOPED_TRACE(v.length);
        const std::vector<uint8_t> message = Pattern(v.length);
        EXPECT_EQ(HexOf<THC_blake3>(message), v.hex);
        EXPECT_EQ(HexOf<THC_blake3>(message, std::vector<size_t>(v.length, 1)), v.hex);
        EXPECT_EQ(HexOf<THC_blake3>(message, RandomPieces(v.length, 7)), v.hex);
    }
}

TEST(Blake3, OfficialVectorsOnThePortablePath)
{
    cpu::ForcePortable(true);
    for (const Vector& v : kOfficial) EXPECT_EQ(HexOf<THC_blake3>(Pattern(v.length)), v.hex) << v.length;
    cpu::ForcePortable(false);
}

TEST(Blake3, ThroughUpdateStream)
{
    const std::vector<uint8_t> message = Pattern(102400);
    TMemoryStream stream(message);
    THC_blake3 h;
    h.Init();
    h.UpdateStream(stream, static_cast<uint32_t>(message.size()));
    uint8_t out[32];
    h.Final(out);
    EXPECT_EQ(Lower(HexUpper(out)), kOfficial[std::size(kOfficial) - 1].hex);
}

// Cuts at block and chunk edges and around the batches of whole chunks,
// where a chunk's last block is held back or handed to the tree.
TEST(Blake3, CutAnywhereEqualsWhole)
{
    const std::vector<uint8_t> data = RandomBytes(200 * 1024 + 5, 3);
    for (size_t length : {size_t{1024}, size_t{1025}, size_t{2048}, size_t{17 * 1024}, size_t{66 * 1024},
                          size_t{66 * 1024 + 1}, size_t{129 * 1024 + 1}, data.size()}) {
        std::vector<size_t> cuts;
        for (size_t c = 0; c <= length; c += 61) cuts.push_back(c);
        for (size_t edge = 0; edge <= length; edge += 1024)
            for (size_t d : {edge - 1, edge, edge + 1, edge + 64}) cuts.push_back(d);
        ExpectEveryCutEqualsWhole<THC_blake3>(std::span(data.data(), length), cuts);
    }
}

// Large pieces are hashed as subtrees, their halves on two threads; small
// pieces never are. Pieces that leave the tree at an odd chunk count make
// the subtrees start unaligned to their largest size.
TEST(Blake3, LargePiecesEqualSmallOnes)
{
    const std::vector<uint8_t> data = RandomBytes((3 << 20) + 4099, 8);
    const std::vector<size_t> small(data.size() / 1000, 1000);
    std::vector<size_t> smallPieces = small;
    smallPieces.push_back(data.size() % 1000);
    const std::string expected = HexOf<THC_blake3>(data, smallPieces);
    EXPECT_EQ(HexOf<THC_blake3>(data), expected);
    for (size_t first : {size_t{1}, size_t{3 * 1024 + 5}, size_t{5 * 1024}, size_t{(1 << 20) - 1024}}) {
        const size_t second = (2 << 20) + 1;
        EXPECT_EQ(HexOf<THC_blake3>(data, {first, second, data.size() - first - second}), expected) << first;
    }
}

// The pieces a mapped file is fed in: whole chunks, each piece hashed to
// the last chunk, none held back. Messages that end on a chunk edge close
// from the stack alone; a lone first chunk must still be the root.
TEST(Blake3, PiecesOfWholeChunks)
{
    const std::vector<uint8_t> data = RandomBytes((3 << 20) + 4099, 9);
    struct Case {
        size_t length;
        size_t piece;
    };
    for (const Case& c : {Case{1024, 1024}, Case{2048, 1024}, Case{3 * 1024, 1024}, Case{16 * 1024, 4096},
                          Case{(1 << 20) + 1024, 1024}, Case{2 << 20, 1 << 20}, Case{3 << 20, 1 << 20},
                          Case{(3 << 20) + 4099, 1 << 20}, Case{(3 << 20) + 1024, 3 * 1024}}) {
        SCOPED_TRACE(::testing::Message() << c.length << " in pieces of " << c.piece);
        const std::span<const uint8_t> message(data.data(), c.length);
        std::vector<size_t> pieces(c.length / c.piece, c.piece);
        if (c.length % c.piece != 0) pieces.push_back(c.length % c.piece);
        EXPECT_EQ(HexOf<THC_blake3>(message, pieces), HexOf<THC_blake3>(message, std::vector<size_t>(c.length, 1)));
    }
}

TEST(Blake3, ChosenPathEqualsPortable)
{
    if (THC_blake3::ImplementationName() == "portable") GTEST_SKIP() << "only the portable path runs here";
    ExpectChosenEqualsPortable<THC_blake3>(40 * 1024, 257);
}

// Every variant gives the portable one's chaining values, for each count
// of inputs around its width, as whole chunks (numbered so that the low
// words wrap within a batch) and as parents, at an odd offset too.
class Blake3Many : public ::testing::TestWithParam<size_t> {};

TEST_P(Blake3Many, MatchesPortable)
{
    const auto& variant = blake3::Variants()[GetParam()];
    if (!variant.runs(cpu::Detected())) GTEST_SKIP() << variant.name << " needs features this CPU lacks";
    const std::vector<uint8_t> data = RandomBytes(40 * 1024 + 7, 5);
    struct Shape {
        size_t blocks;
        bool countUp;
        uint32_t flags, start, end;
    };
    const Shape shapes[] = {{blake3::kBlocksPerChunk, true, 0, blake3::kChunkStart, blake3::kChunkEnd},
                            {1, false, blake3::kParent, 0, 0}};
    for (const Shape& shape : shapes) {
        for (uint64_t counter : {uint64_t{0}, uint64_t{5}, uint64_t{0xFFFFFFF9}, uint64_t{0x1234FFFFFFF0}}) {
            for (size_t offset : {size_t{0}, size_t{7}}) {
                for (size_t count = 0; count <= 40; ++count) {
                    std::vector<uint8_t> expected(32 * count), got(32 * count);
                    const uint8_t* in = data.data() + offset;
                    blake3::ManyPortable(in, count, shape.blocks, counter, shape.countUp, shape.flags, shape.start,
                                         shape.end, expected.data());
                    variant.fn(in, count, shape.blocks, counter, shape.countUp, shape.flags, shape.start, shape.end,
                               got.data());
                    ASSERT_EQ(got, expected) << variant.name << ": " << count << " inputs of " << shape.blocks
                                             << " blocks from " << counter << " at offset " << offset;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Accelerated, Blake3Many, ::testing::Range<size_t>(1, blake3::Variants().size()));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Blake3Many);

TEST(Blake3, SelfTestAndClassValues)
{
    EXPECT_TRUE(THC_blake3::SelfTest());
    THC_blake3 h;
    EXPECT_EQ(h.HashSize(), 256);
    EXPECT_EQ(h.Algorithm(), "BLAKE3");
    EXPECT_EQ(h.Id(), THC_blake3::GetId());
}

TEST(Blake3, UseBeforeInitRaises) { ExpectNotInitializedRaises<THC_blake3>(); }

}  // namespace
}  // namespace kelvash::testing
