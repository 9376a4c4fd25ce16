/*
 * Keeps up to kMaxLanes messages in flight. Update and End turn each lane's bytes into queued
 * segments of whole blocks, which point into the caller's buffer, the lane's head block or its
 * padded tail. Run then hashes all lanes together through the variant's kernel, in steps as long
 * as the shortest current segment. Digest reads a lane's words out of the shared word-major chain
 * array. The factories dispatch an AlgorithmId to its traits and pick a variant by name or by
 * measurement.
 */
#include "digest/lanes/lane_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "digest/byte_order.h"
#include "digest/lanes/lane_variants.h"
#include "digest/wipe.h"

namespace kelvash {
namespace {

using namespace lanes;

template <typename Traits>
class TLaneEngine final : public LaneEngine {
public:
    using Word = typename Traits::Word;
    static constexpr size_t kBlock = Traits::kBlockBytes;

    TLaneEngine(const LaneAlgorithm<Traits>& algorithm, const LaneVariant<Word>& variant, size_t soloBelow)
        : algorithm_(algorithm), variant_(variant), soloBelow_(soloBelow)
    {
    }

    ~TLaneEngine() override
    {
        SecureWipe(chains_.data(), sizeof chains_);
        SecureWipe(heads_.data(), sizeof heads_);
        SecureWipe(tails_.data(), sizeof tails_);
    }

    size_t Lanes() const override { return variant_.lanes; }
    std::string_view VariantName() const override { return variant_.name; }
    int DigestBytes() const override { return static_cast<int>(algorithm_.digestWords * sizeof(Word)); }

    // Lane{} also drops any segments the lane still had queued, so restarting a lane mid-message
    // forgets its bytes; its column of chains_ gets the initial words.
    void Start(size_t l) override
    {
        Lane& lane = Checked(l);
        lane = Lane{};
        lane.state = State::Open;
        for (size_t w = 0; w < Traits::kChainWords; ++w) Chain(w, l) = algorithm_.initial[w];
    }

    void Update(size_t l, const void* data, size_t size) override
    {
        Lane& lane = Checked(l);
        if (lane.state != State::Open) throw std::logic_error("lane engine: bytes for a lane that is not open");
        if (size == 0) return;
        // Anything still queued is hashed first, for every lane. The queue has three slots, heads_
        // and tails_ are about to be rewritten, and earlier segments may point into them.
        if (lane.queued > 0) Run();
        lane.bytes += size;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        uint8_t* tail = tails_[l].data();
        if (lane.fill > 0) {
            // The partial block is completed and moved aside, so the tail
            // can take this call's remainder.
            const size_t take = std::min(size, kBlock - lane.fill);
            std::memcpy(tail + lane.fill, p, take);
            lane.fill += take;
            p += take;
            size -= take;
            if (lane.fill < kBlock) return;
            std::memcpy(heads_[l].data(), tail, kBlock);
            // Only the next Run reads this head block, and the Run above ensured no earlier one is
            // still waiting.
            Queue(lane, heads_[l].data(), 1);
            lane.fill = 0;
        }
        // Whole blocks are queued where they lie in the caller's buffer, not copied; e.g. with
        // 64-byte blocks and an empty tail, 150 bytes queue 2 blocks and leave 22 in the tail.
        const size_t blocks = size / kBlock;
        Queue(lane, p, blocks);
        p += blocks * kBlock;
        size -= blocks * kBlock;
        std::memcpy(tail, p, size);
        lane.fill = size;
    }

    void End(size_t l) override
    {
        Lane& lane = Checked(l);
        if (lane.state != State::Open) throw std::logic_error("lane engine: end of a lane that is not open");
        uint8_t* tail = tails_[l].data();
        std::memset(tail + lane.fill, 0, 2 * kBlock - lane.fill);
        tail[lane.fill] = Traits::kPadByte;
        // The pad byte and length need kLengthBytes + 1 bytes after the data; e.g. with 64-byte
        // blocks and an 8-byte length, fill 55 puts the pad at 55 and the length at 56..63 in one
        // block, while fill 56 needs a second block.
        const size_t blocks = lane.fill >= kBlock - Traits::kLengthBytes ? 2 : 1;
        uint8_t* length = tail + blocks * kBlock - Traits::kLengthBytes;
        // The length in bits, 128 bits wide where the algorithm has room.
        const uint64_t low = lane.bytes << 3, high = lane.bytes >> 61;
        if constexpr (Traits::kBigEndian) {
            if constexpr (Traits::kLengthBytes == 16) bytes::StoreBE<uint64_t>(length, high);
            bytes::StoreBE<uint64_t>(length + Traits::kLengthBytes - 8, low);
        } else {
            bytes::StoreLE<uint64_t>(length, low);
            if constexpr (Traits::kLengthBytes == 16) bytes::StoreLE<uint64_t>(length + 8, high);
        }
        Queue(lane, tail, blocks);
        // The state is Ending, not Ended, so Digest refuses the lane until a Run has hashed these
        // blocks.
        lane.state = State::Ending;
    }

    // Each pass gathers the first unhashed segment of every lane that has one and steps all of
    // them by the fewest blocks among those segments. A lane whose segment runs out moves to its
    // next one. E.g. with two lanes of 3 and 5 blocks, both take a 3-block step, then the second's
    // last 2 blocks go alone.
    void Run() override
    {
        const size_t lanes = Lanes();
        for (;;) {
            uint32_t active = 0;
            size_t count = std::numeric_limits<size_t>::max();
            const uint8_t* at[kMaxLanes] = {};
            for (size_t l = 0; l < lanes; ++l) {
                const Lane& lane = lanes_[l];
                if (lane.next == lane.queued) continue;
                active |= uint32_t{1} << l;
                count = std::min(count, lane.queue[lane.next].blocks);
                at[l] = lane.queue[lane.next].at;
            }
            if (active == 0) break;
            // Once fewer than soloBelow lanes still have blocks, every remaining segment goes to
            // RunAlone and the loop ends; with soloBelow 0 this never happens.
            if (static_cast<size_t>(std::popcount(active)) < soloBelow_) {
                RunAlone(active);
                break;
            }
            variant_.fn(chains_.data(), at, active, count);
            for (size_t l = 0; l < lanes; ++l) {
                if (!(active >> l & 1)) continue;
                Lane& lane = lanes_[l];
                Segment& segment = lane.queue[lane.next];
                segment.at += count * kBlock;
                segment.blocks -= count;
                if (segment.blocks == 0) ++lane.next;
            }
        }
        // Every queue is empty by now, so the counters reset, and only lanes ended before this Run
        // become digestible.
        for (size_t l = 0; l < lanes; ++l) {
            Lane& lane = lanes_[l];
            lane.queued = lane.next = 0;
            if (lane.state == State::Ending) lane.state = State::Ended;
        }
    }

    void Digest(size_t l, uint8_t* out) override
    {
        Lane& lane = Checked(l);
        if (lane.state != State::Ended) throw std::logic_error("lane engine: digest of a lane that has not ended");
        // Only the first digestWords chaining words are output, each in the algorithm's byte
        // order; the lane's words and buffers are then cleared before it is freed.
        for (size_t i = 0; i < algorithm_.digestWords; ++i) {
            if constexpr (Traits::kBigEndian)
                bytes::StoreBE<Word>(out + i * sizeof(Word), Chain(i, l));
            else
                bytes::StoreLE<Word>(out + i * sizeof(Word), Chain(i, l));
        }
        for (size_t w = 0; w < Traits::kChainWords; ++w) Chain(w, l) = 0;
        SecureWipe(heads_[l].data(), kBlock);
        SecureWipe(tails_[l].data(), 2 * kBlock);
        lane = Lane{};
    }

private:
    // Start opens a lane from any state; End moves Open to Ending, Run moves Ending to Ended, and
    // Digest returns Ended to Free.
    enum class State : uint8_t { Free, Open, Ending, Ended };
    // Whole blocks queued for the next Run: a block completed from the
    // tail, the caller's whole blocks, the padded last block(s).
    struct Segment {
        const uint8_t* at;
        size_t blocks;
    };
    struct Lane {
        uint64_t bytes = 0;
        size_t fill = 0;  // bytes waiting in the tail
        State state = State::Free;
        size_t queued = 0;
        size_t next = 0;  // the segment Run hashes next
        // Three slots suffice: Update runs any queued segments before adding at most two (a head
        // block and the caller's blocks), and End adds one more, after which no Update is
        // accepted.
        Segment queue[3] = {};
    };

    Lane& Checked(size_t l)
    {
        if (l >= Lanes()) throw std::logic_error("lane engine: no such lane");
        return lanes_[l];
    }

    // In this word-major layout with 8 lanes, word 2 of lane 3 is chains_[2 * 8 + 3] =
    // chains_[19].
    Word& Chain(size_t word, size_t lane) { return chains_[word * Lanes() + lane]; }

    static void Queue(Lane& lane, const uint8_t* at, size_t blocks)
    {
        if (blocks > 0) lane.queue[lane.queued++] = {at, blocks};
    }

    // Too few lanes to fill a step: each on the single-stream engine.
    void RunAlone(uint32_t active)
    {
        // The lane's column of chains_ is copied into a contiguous chain for the single-stream
        // compressor, which takes each queued segment in order, and is then copied back.
        const auto compress = SingleCompress<Traits>();
        Word chain[Traits::kChainWords];
        for (size_t l = 0; l < Lanes(); ++l) {
            if (!(active >> l & 1)) continue;
            Lane& lane = lanes_[l];
            for (size_t w = 0; w < Traits::kChainWords; ++w) chain[w] = Chain(w, l);
            for (; lane.next < lane.queued; ++lane.next)
                compress(chain, lane.queue[lane.next].at, lane.queue[lane.next].blocks);
            for (size_t w = 0; w < Traits::kChainWords; ++w) Chain(w, l) = chain[w];
        }
        SecureWipe(chain, sizeof chain);
    }

    const LaneAlgorithm<Traits>& algorithm_;
    const LaneVariant<Word>& variant_;
    const size_t soloBelow_;
    std::array<Lane, kMaxLanes> lanes_{};
    alignas(64) std::array<Word, Traits::kChainWords * kMaxLanes> chains_{};
    std::array<std::array<uint8_t, kBlock>, kMaxLanes> heads_{};
    // The tail is two blocks long, for a last block whose pad byte and length spill into a second
    // block.
    std::array<std::array<uint8_t, 2 * kBlock>, kMaxLanes> tails_{};
};

}  // namespace

std::vector<std::string_view> LaneVariantNames(AlgorithmId id)
{
    return WithLaneAlgorithm<std::vector<std::string_view>>(id, [](const auto& algorithm) {
        using Traits = typename std::decay_t<decltype(algorithm)>::Traits;
        std::vector<std::string_view> names;
        for (const auto& v : LaneVariants<Traits>()) names.push_back(v.name);
        return names;
    });
}

bool LaneVariantRuns(AlgorithmId id, std::string_view variant)
{
    return WithLaneAlgorithm<bool>(id, [&](const auto& algorithm) {
        using Traits = typename std::decay_t<decltype(algorithm)>::Traits;
        for (const auto& v : LaneVariants<Traits>())
            if (v.name == variant) return v.runs(cpu::Detected());
        return false;
    });
}

std::unique_ptr<LaneEngine> MakeLaneEngine(AlgorithmId id, std::string_view variant, size_t soloBelow)
{
    return WithLaneAlgorithm<std::unique_ptr<LaneEngine>>(
        id, [&](const auto& algorithm) -> std::unique_ptr<LaneEngine> {
            using Traits = typename std::decay_t<decltype(algorithm)>::Traits;
            for (const auto& v : LaneVariants<Traits>())
                if (v.name == variant && v.runs(cpu::Detected()))
                    return std::make_unique<TLaneEngine<Traits>>(algorithm, v, soloBelow);
            return nullptr;
        });
}

std::unique_ptr<LaneEngine> MakeLaneEngine(AlgorithmId id)
{
    const LaneMeasurement* measured = MeasuredLanes(id);
    if (!measured) return nullptr;
    // Forced portable engines use the first listed variant with soloBelow left at 0, so the
    // measured break-even has no effect.
    if (cpu::PortableForced()) return MakeLaneEngine(id, LaneVariantNames(id).front());
    return MakeLaneEngine(id, measured->variant, measured->breakEvenLanes);
}

}  // namespace kelvash
