// One stream of bytes into several hash engines at once, each engine on a
// core of its own share: the bytes are gathered into a block, and while
// worker threads run the engines over one block the caller fills the
// other. Every engine still sees every byte in order, so its digest is
// the one it gives alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "digest/hash_component.h"

namespace kelvash {

class EngineFanOut final : public THC_hash {
public:
    // cpus: how many threads may run engines; with one (or one engine) the
    // engines run on the caller's thread, each piece as it comes.
    EngineFanOut(std::vector<THC_hash*> sinks, unsigned cpus);
    // Ends the worker threads (after the block they run).
    ~EngineFanOut() override;

    void Init() override;
    // Copies the bytes into the block being filled (the caller's buffer may
    // be gone after the call); a full block goes to the workers once they
    // are done with the one before. No lock is held while the bytes are
    // read, so a fault in them (a mapped file cut short) leaves this
    // object as it was before the call.
    void Update(const void* buffer, uint32_t count) override;
    // Waits for the workers, then burns every engine and both blocks.
    void Burn() override;
    // Runs the engines over what is left and waits for them: every byte
    // given is then in every engine, ready for its Final. Raises what an
    // engine raised.
    void Flush();

    // Bytes a block holds: the unit of work handed to the workers.
    static constexpr size_t kBlockBytes = size_t{1} << 19;
    // Worker threads started: none until a block was full; for the tests.
    size_t Workers() const { return workers_.size(); }

private:
    struct Block {
        std::vector<uint8_t> bytes;
        size_t used = 0;
    };
    void StartWorkers();
    // Hands the block being filled to the workers and takes the other.
    void Hand();
    void WaitForWorkers(std::unique_lock<std::mutex>& lock);
    // Splits the engines among the workers: the slowest first, each to the
    // worker with the least time so far.
    void Regroup();
    void Work(size_t worker);
    void Run(const std::vector<size_t>& group, const Block& block);

    const std::vector<THC_hash*> sinks_;
    const unsigned threads_;  // workers to start, 0: none (in turn)
    Block blocks_[2];
    int filling_ = 0;

    std::mutex mutex_;
    std::condition_variable work_;  // a block to run, or the end
    std::condition_variable done_;  // every worker done with the block
    const Block* running_ = nullptr;
    uint64_t generation_ = 0;
    size_t busy_ = 0;  // workers still running the block
    bool quit_ = false;
    std::exception_ptr failure_;
    std::vector<std::vector<size_t>> groups_;  // engines of each worker
    std::vector<uint64_t> nanoseconds_;        // each engine's time so far
    std::vector<std::thread> workers_;
};

}  // namespace kelvash
