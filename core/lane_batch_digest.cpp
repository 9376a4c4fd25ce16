#include "core/lane_batch_digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "digest/file_digest.h"
#include "digest/io/file_stream.h"
#include "digest/lanes/lane_engine.h"
#include "digest/wipe.h"

namespace kelvash {

namespace {

// A lane's block: a read of this size goes straight into the lane's buffer
// (the stream's own buffer is never larger), so a file's bytes are copied
// once, out of the page cache. Lanes x block is what a thread holds.
constexpr size_t kLaneBlock = TFileStream::kReadAhead;
constexpr std::align_val_t kBufferAlignment{64};

class LaneBatch final : public BatchDigest {
public:
    LaneBatch(TReadControl* control, bool always) : control_(control), always_(always)
    {
        single_.SetReadControl(control);
    }

    ~LaneBatch() override
    {
        if (buffers_) SecureWipe(buffers_.get(), kMaxLanes * kLaneBlock);
    }

    size_t FilesAtOnce() const override { return kMaxLanes; }

    void Digest(std::span<const FileJob> jobs, JobSlots& slots) override
    {
        // Files are opened in list order: a later file's gate at a rotating
        // disk waits for every earlier one to pass its own.
        for (size_t k = 0; k < jobs.size() && !slots.Stopped();) {
            // A job with none of its algorithm beside it goes alone: its
            // file is then read in place where it is large.
            const bool alone = k + 1 == jobs.size() || jobs[k + 1].algorithm != jobs[k].algorithm ||
                               !jobs[k].more.empty();
            LaneEngine* engine = alone ? nullptr : EngineFor(jobs[k].algorithm);
            if (engine) {
                k = RunLanes(*engine, jobs, k, slots);
            } else {
                DigestOneJob(single_, jobs[k], k, slots);
                ++k;
            }
        }
    }

private:
    struct Lane {
        TFileStream stream;
        size_t job = 0;
        bool busy = false;
        bool ended = false;  // the file ended in this step
    };

    LaneEngine* EngineFor(AlgorithmId id)
    {
        std::unique_ptr<LaneEngine>& engine = engines_[PositionOf(id)];
        if (!made_[PositionOf(id)]) {
            made_[PositionOf(id)] = true;
            if (always_ || LanesPayOff(id)) engine = MakeLaneEngine(id);
        }
        return engine.get();
    }

    uint8_t* Buffer(size_t lane)
    {
        if (!buffers_) {
            buffers_.reset(static_cast<uint8_t*>(::operator new[](kMaxLanes * kLaneBlock, kBufferAlignment)));
        }
        return buffers_.get() + lane * kLaneBlock;
    }

    // The jobs from first on with the engine's algorithm, in lanes, until
    // the algorithm changes or the run stops; every lane is done (or given
    // up) when it returns. Gives the next job.
    size_t RunLanes(LaneEngine& engine, std::span<const FileJob> jobs, size_t first, JobSlots& slots)
    {
        const AlgorithmId id = jobs[first].algorithm;
        const size_t lanes = engine.Lanes();
        size_t next = first;
        // The lane whose file holds the rotating disk's turn, if any: no
        // file is opened until it is done, as no other may wait for the
        // disk at its gate meanwhile.
        const Lane* holding = nullptr;
        struct GiveUp {
            LaneBatch& batch;
            LaneEngine& engine;
            size_t lanes;
            ~GiveUp() { batch.Abandon(engine, lanes); }
        } giveUp{*this, engine, lanes};
        for (;;) {
            for (size_t l = 0; l < lanes && !holding; ++l) {
                Lane& lane = lanes_[l];
                while (!lane.busy && next < jobs.size() && jobs[next].algorithm == id && jobs[next].more.empty() &&
                       !slots.Stopped()) {
                    Open(engine, l, jobs[next], next, slots);
                    ++next;
                }
                if (lane.busy && slots.HoldsDisk(lane.job)) holding = &lane;
            }
            if (slots.Stopped()) return next;  // nobody waits for the open files
            bool any = false;
            for (size_t l = 0; l < lanes; ++l) {
                Lane& lane = lanes_[l];
                if (!lane.busy) continue;
                any = true;
                uint8_t* buffer = Buffer(l);
                const uint32_t got = lane.stream.Read(buffer, kLaneBlock);
                if (got > 0) engine.Update(l, buffer, got);
                // A short read is the end of the data or a failure.
                if (got < kLaneBlock) {
                    lane.ended = true;
                    engine.End(l);
                }
            }
            if (!any) return next;
            engine.Run();
            for (size_t l = 0; l < lanes; ++l) {
                Lane& lane = lanes_[l];
                if (!lane.ended) continue;
                Finish(engine, l, jobs[lane.job].algorithm, slots);
                if (holding == &lane) holding = nullptr;
            }
            slots.Progress();
        }
    }

    void Open(LaneEngine& engine, size_t l, const FileJob& job, size_t k, JobSlots& slots)
    {
        Lane& lane = lanes_[l];
        // The engine key -1: read on this thread, the lanes being the work
        // that hides the reads.
        if (!lane.stream.Open(job.path, -1, control_, slots.Gate(k))) {
            const int err = lane.stream.LastError();
            lane.stream.Close();
            slots.Done(k, StreamDigestResult(job.algorithm, {}, err, 0));
            return;
        }
        engine.Start(l);
        lane.job = k;
        lane.busy = true;
        lane.ended = false;
    }

    // Lane l's file ended and its last bytes have run.
    void Finish(LaneEngine& engine, size_t l, AlgorithmId id, JobSlots& slots)
    {
        Lane& lane = lanes_[l];
        std::array<uint8_t, kLongestDigestBytes> digest{};
        engine.Digest(l, digest.data());
        // Bytes before a failed read are not the file: no digest of them.
        const int err = lane.stream.LastError();
        std::string text;
        if (err == 0) text = HexUpper(std::span<const uint8_t>(digest.data(), static_cast<size_t>(engine.DigestBytes())));
        SecureWipe(digest.data(), digest.size());
        lane.stream.Close();
        lane.busy = lane.ended = false;
        slots.Done(lane.job, StreamDigestResult(id, std::move(text), 0, err));
    }

    // Every lane still busy is closed, and what its engine lane holds is
    // ended and run empty, so no bytes of it stay.
    void Abandon(LaneEngine& engine, size_t lanes) noexcept
    {
        uint32_t left = 0;
        for (size_t l = 0; l < lanes; ++l) {
            Lane& lane = lanes_[l];
            if (!lane.busy) continue;
            lane.stream.Close();
            lane.busy = lane.ended = false;
            left |= uint32_t{1} << l;
        }
        if (left == 0) return;
        try {
            std::array<uint8_t, kLongestDigestBytes> scratch{};
            for (size_t l = 0; l < lanes; ++l) {
                if (!(left >> l & 1)) continue;
                engine.Start(l);
                engine.End(l);
            }
            engine.Run();
            for (size_t l = 0; l < lanes; ++l)
                if (left >> l & 1) engine.Digest(l, scratch.data());
            SecureWipe(scratch.data(), scratch.size());
        } catch (...) {
            // Only misuse throws, and the lanes are started afresh anyway.
        }
    }

    struct AlignedDelete {
        void operator()(uint8_t* p) const { ::operator delete[](p, kBufferAlignment); }
    };

    TReadControl* const control_;
    const bool always_;
    DigestEngines single_;
    std::array<std::unique_ptr<LaneEngine>, kAlgorithmCount> engines_;
    std::array<bool, kAlgorithmCount> made_{};
    std::array<Lane, kMaxLanes> lanes_;
    std::unique_ptr<uint8_t[], AlignedDelete> buffers_;
};

}  // namespace

std::unique_ptr<BatchDigest> LaneBatchDigest(TReadControl* control, bool always)
{
    return std::make_unique<LaneBatch>(control, always);
}

size_t LaneBreakEvenFor(std::span<const FileJob> jobs)
{
    size_t most = 0;
    std::array<bool, kAlgorithmCount> seen{};
    for (const FileJob& job : jobs) {
        const size_t p = PositionOf(job.algorithm);
        if (seen[p]) continue;
        seen[p] = true;
        if (!LanesPayOff(job.algorithm)) continue;
        const LaneMeasurement* measured = MeasuredLanes(job.algorithm);
        most = std::max<size_t>({most, 1, measured ? measured->breakEvenLanes : 1});
    }
    return most;
}

}  // namespace kelvash
