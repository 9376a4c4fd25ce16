#include "digest/io/read_ahead.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "digest/wipe.h"

namespace kelvash {

namespace {

// The kernel copies into a block that starts on a cache line faster than
// into one malloc merely aligns to 16 bytes.
constexpr std::align_val_t kBlockAlignment{64};

// The worker and its ring of blocks. Blocks [tail, tail + full) hold bytes
// for the reader (the one at tail may be lent out); the worker fills the
// block at head, outside the lock, only while full < kBlocks, so the two
// threads never touch the same block at once.
class Worker {
public:
    // Never destroyed: the thread may sit in read() when the process exits,
    // and a reader living in a static object may end its file after every
    // other static is gone.
    static Worker* Get()
    {
        static Worker* const worker = new Worker;
        return worker;
    }

    bool Claim(platform::FileHandle fd)
    {
        std::lock_guard lock(mutex_);
        if (fd == platform::kNoFile || fd_ != platform::kNoFile || !Started()) return false;
        fd_ = fd;
        workerTurn_.notify_one();
        return true;
    }

    // False at the end of the file or on a failed read (its errno in error).
    bool Next(bool releaseHeld, const uint8_t*& data, size_t& size, int& error)
    {
        std::unique_lock lock(mutex_);
        if (releaseHeld) Release();
        readerTurn_.wait(lock, [&] { return full_ > 0; });
        const Block& b = blocks_[tail_];
        if (b.size == 0) {
            error = b.error;
            Release();  // the worker has stopped after this mark
            return false;
        }
        data = b.data;
        size = b.size;
        return true;
    }

    void Finish()
    {
        std::unique_lock lock(mutex_);
        cancelled_ = true;
        readerTurn_.wait(lock, [&] { return !reading_; });
        for (Block& b : blocks_) {
            if (b.dirty) SecureWipe(b.data, b.dirty);
            b.dirty = b.size = 0;
        }
        head_ = tail_ = full_ = 0;
        stopped_ = cancelled_ = false;
        fd_ = platform::kNoFile;
    }

private:
    struct Block {
        uint8_t* data = nullptr;
        size_t size = 0;   // 0: end of file, or a failed read with error
        int error = 0;
        size_t dirty = 0;  // bytes that may hold file content
    };

    Worker()
    {
        try {
            for (Block& b : blocks_) b.data = static_cast<uint8_t*>(::operator new[](TReadAhead::kBlock, kBlockAlignment));
            std::thread(&Worker::Run, this).detach();
            started_ = true;
        } catch (const std::bad_alloc&) {
        } catch (const std::system_error&) {
        }
    }

    bool Started() const { return started_; }

    void Release()
    {
        tail_ = (tail_ + 1) % TReadAhead::kBlocks;
        --full_;
        workerTurn_.notify_one();
    }

    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            workerTurn_.wait(lock, [&] {
                return fd_ != platform::kNoFile && !stopped_ && !cancelled_ && full_ < TReadAhead::kBlocks;
            });
            Block& b = blocks_[head_];
            const platform::FileHandle fd = fd_;
            reading_ = true;
            lock.unlock();
            const int64_t got = platform::ReadFile(fd, b.data, TReadAhead::kBlock);
            const int error = got < 0 ? platform::LastFileError() : 0;
            lock.lock();
            reading_ = false;
            b.size = got > 0 ? static_cast<size_t>(got) : 0;
            b.error = error;
            b.dirty = std::max(b.dirty, b.size);
            // After the end or a failure nothing more is read: the reader
            // takes the file back where the worker left it.
            if (got <= 0) stopped_ = true;
            head_ = (head_ + 1) % TReadAhead::kBlocks;
            ++full_;
            // Woken after the lock is let go, the reader does not find it
            // still held and sleep a second time.
            lock.unlock();
            readerTurn_.notify_one();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable workerTurn_;
    std::condition_variable readerTurn_;
    std::array<Block, TReadAhead::kBlocks> blocks_{};
    bool started_ = false;
    platform::FileHandle fd_ = platform::kNoFile;  // the file being read; kNoFile when the worker is free
    bool reading_ = false;    // a read() into blocks_[head_] is in flight
    bool stopped_ = false;    // the end mark is in the ring
    bool cancelled_ = false;  // the reader is ending its file
    size_t head_ = 0;
    size_t tail_ = 0;
    size_t full_ = 0;
};

}  // namespace

bool TReadAhead::Begin(platform::FileHandle fd)
{
    End();
    error_ = 0;
    active_ = Worker::Get()->Claim(fd);
    return active_;
}

bool TReadAhead::Next(const uint8_t*& data, size_t& size)
{
    if (!active_) return false;
    const bool held = holding_;
    holding_ = false;
    if (!Worker::Get()->Next(held, data, size, error_)) {
        End();
        return false;
    }
    holding_ = true;
    return true;
}

void TReadAhead::End()
{
    if (!active_) return;
    Worker::Get()->Finish();
    active_ = holding_ = false;
}

}  // namespace kelvash
