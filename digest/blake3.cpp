#include "digest/blake3.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "digest/byte_order.h"
#include "digest/io/usable_cpus.h"
#include "digest/wipe.h"
#include "platform/mapped_reads.h"

namespace kelvash {
namespace blake3 {
namespace {

#define BLAKE3_G(a, b, c, d, x, y)         \
    a += b + (x);                          \
    d = std::rotr(d ^ a, 16);              \
    c += d;                                \
    b = std::rotr(b ^ c, 12);              \
    a += b + (y);                          \
    d = std::rotr(d ^ a, 8);               \
    c += d;                                \
    b = std::rotr(b ^ c, 7);

// The seven rounds over the sixteen state words.
void Rounds(uint32_t v[16], const uint8_t* block)
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = bytes::LoadLE<uint32_t>(block + 4 * i);
    for (const auto& s : kSchedule) {
        BLAKE3_G(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]])
        BLAKE3_G(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]])
        BLAKE3_G(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]])
        BLAKE3_G(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]])
        BLAKE3_G(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]])
        BLAKE3_G(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]])
        BLAKE3_G(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]])
        BLAKE3_G(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]])
    }
    SecureWipe(m, sizeof m);
}

#undef BLAKE3_G

void Start(uint32_t v[16], const uint32_t cv[8], uint32_t blockLen, uint64_t counter, uint32_t flags)
{
    std::copy(cv, cv + 8, v);
    std::copy(kIv.begin(), kIv.begin() + 4, v + 8);
    v[12] = static_cast<uint32_t>(counter);
    v[13] = static_cast<uint32_t>(counter >> 32);
    v[14] = blockLen;
    v[15] = flags;
}

const EngineVariant<ManyFn> kVariants[] = {
    {"portable", &ManyPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"avx2", &ManyAvx2, [](const cpu::Features& f) { return f.avx2; }},
    {"avx512", &ManyAvx512, [](const cpu::Features& f) { return f.avx2 && f.avx512f; }},
#endif
};

// 64 chunks: whole batches of the widest variant, and long enough (some
// microseconds) that one slow moment does not decide.
constexpr size_t kMeasureChunks = 64;

size_t Fastest()
{
    static const size_t fastest = [] {
        std::vector<uint8_t> sample(kMeasureChunks * kChunkBytes);
        for (size_t i = 0; i < sample.size(); ++i) sample[i] = MeasureSample()[i % kMeasureBytes];
        uint8_t cvs[kMeasureChunks * 32];
        return FastestVariantIndex(
            std::size(kVariants), [](size_t i) { return kVariants[i].runs(cpu::Detected()); },
            [&](size_t i) {
                kVariants[i].fn(sample.data(), kMeasureChunks, kBlocksPerChunk, 0, true, 0, kChunkStart, kChunkEnd,
                                cvs);
            });
    }();
    return fastest;
}

ManyFn ActiveMany() { return ChosenVariant(Variants(), Fastest()).fn; }

// Chunks compressed side by side at once: their parents too then go side
// by side, level by level, within the batch.
constexpr size_t kBatchChunks = 256;
// From this many whole chunks (512 KiB) in one Update on, they are hashed
// on two threads, in pieces of up to kPieceChunks: small, so that neither
// waits long for the other's last piece, and large enough that the short
// levels of parents at a piece's top (padded batches) stay a small share.
constexpr size_t kSplitChunks = 512;
constexpr size_t kPieceChunks = 256;

void Parent(const uint8_t left[32], const uint8_t right[32], uint8_t out[32])
{
    uint8_t block[kBlockBytes];
    std::memcpy(block, left, 32);
    std::memcpy(block + 32, right, 32);
    ManyPortable(block, 1, 1, 0, false, kParent, 0, 0, out);
    SecureWipe(block, sizeof block);
}

// The chaining value of the subtree of `chunks` whole chunks at p (a power
// of two), numbered from counter.
void SubtreeValue(ManyFn many, const uint8_t* p, size_t chunks, uint64_t counter, uint8_t out[32])
{
    if (chunks > kBatchChunks) {
        uint8_t halves[2][32];
        const size_t half = chunks / 2;
        SubtreeValue(many, p, half, counter, halves[0]);
        SubtreeValue(many, p + half * kChunkBytes, half, counter + half, halves[1]);
        Parent(halves[0], halves[1], out);
        SecureWipe(halves, sizeof halves);
        return;
    }
    alignas(64) uint8_t cvs[2][kBatchChunks * 32];
    many(p, chunks, kBlocksPerChunk, counter, true, 0, kChunkStart, kChunkEnd, cvs[0]);
    int level = 0;
    for (size_t m = chunks; m > 1; m /= 2, level ^= 1) many(cvs[level], m / 2, 1, 0, false, kParent, 0, 0, cvs[level ^ 1]);
    std::memcpy(out, cvs[level], 32);
    SecureWipe(cvs, sizeof cvs);
}

// Subtrees of whole chunks, each the largest that fits and starts at a
// multiple of its size: their sizes, from chunk number counter on.
std::vector<size_t> PlanSubtrees(size_t chunks, uint64_t counter)
{
    std::vector<size_t> sizes;
    while (chunks > 0) {
        size_t n = std::bit_floor(chunks);
        while (counter % n != 0) n /= 2;
        sizes.push_back(n);
        chunks -= n;
        counter += n;
    }
    return sizes;
}

// Pieces of subtrees hashed by whichever thread takes them first: the
// caller from the front, the helper from the back, so each streams through
// memory of its own (taken in turn, the pieces cost a fifth more time). The
// helper owns a share of it, so the caller need not wait for a helper that
// has not come yet: one that comes late finds every piece taken and ends
// without touching the caller's bytes.
//
// The bytes may be a mapped window of a file cut short meanwhile: each
// thread reads under its own guard (the helper marks the caller's window as
// its own), and a thread whose read faulted stops every further piece. The
// caller waits for the helper's piece in hand before it lets go of the
// bytes.
struct SharedPieces {
    struct Piece {
        const uint8_t* p;
        size_t chunks;
        uint64_t counter;
    };
    ManyFn many;
    std::vector<Piece> pieces;
    std::vector<std::array<uint8_t, 32>> values;
    const uint8_t* windowAt = nullptr;  // the caller's mapped window, if any
    size_t windowLength = 0;
    std::mutex mutex;
    std::condition_variable allDone;
    size_t front = 0;  // the next piece from the front
    size_t back = 0;   // one past the next piece from the back
    size_t done = 0;
    bool helperBusy = false;  // the helper holds a piece
    bool cut = false;         // a read faulted: no piece is taken any more

    void Start() { back = pieces.size(); }

    // Takes pieces until none is left; false when a read faulted.
    bool Work(bool helper)
    {
        return platform::GuardMappedReads([&] {
            for (;;) {
                size_t i;
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (cut || front == back) return;
                    i = helper ? --back : front++;
                    if (helper) helperBusy = true;
                }
                SubtreeValue(many, pieces[i].p, pieces[i].chunks, pieces[i].counter, values[i].data());
                const std::lock_guard<std::mutex> lock(mutex);
                if (helper) helperBusy = false;
                ++done;
                allDone.notify_all();
            }
        });
    }

    // A read of the thread's faulted: the helper's piece in hand, if it
    // was the helper's, has ended with it.
    void Cut(bool helper)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        cut = true;
        if (helper) helperBusy = false;
        allDone.notify_all();
    }

    // True when every piece is done; false after a cut, once the helper
    // holds none.
    bool WaitForAll()
    {
        std::unique_lock<std::mutex> lock(mutex);
        allDone.wait(lock, [&] { return done == pieces.size() || (cut && !helperBusy); });
        return !cut;
    }

    ~SharedPieces() { SecureWipe(values.data(), values.size() * 32); }
};

// One thread for the process, started when a large piece first comes, that
// helps whoever posted the latest pieces. Starting a thread for every piece
// cost as much as the helper saved. A post not yet taken is replaced by a
// newer one: its caller hashes every piece itself. Never destroyed, as it
// may still wait while the process exits.
class TreeHelper {
public:
    // The helper, or nullptr where no thread could be started.
    static TreeHelper* Get()
    {
        static TreeHelper* const helper = [] {
            auto* h = new TreeHelper;
            try {
                std::thread(&TreeHelper::Run, h).detach();
                return h;
            } catch (const std::system_error&) {
                delete h;
                return static_cast<TreeHelper*>(nullptr);
            }
        }();
        return helper;
    }

    void Post(std::shared_ptr<SharedPieces> pieces)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            posted_ = std::move(pieces);
        }
        wake_.notify_one();
    }

private:
    void Run()
    {
        for (;;) {
            std::shared_ptr<SharedPieces> pieces;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return posted_ != nullptr; });
                pieces = std::move(posted_);
            }
            platform::SetMappedWindow(pieces->windowAt, pieces->windowLength);
            if (!pieces->Work(true)) pieces->Cut(true);
            platform::SetMappedWindow(nullptr, 0);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<SharedPieces> posted_;
};

// The values of the subtrees of the given sizes at p, numbered from
// counter: in pieces of up to kPieceChunks, taken by this thread and the
// helper, then joined up to their subtrees. False when a read of p faulted
// (a mapped file cut short).
bool SubtreeValuesOnTwoThreads(ManyFn many, const uint8_t* p, const std::vector<size_t>& sizes, uint64_t counter,
                               std::vector<std::array<uint8_t, 32>>& values)
{
    const auto shared = std::make_shared<SharedPieces>();
    shared->many = many;
    platform::GetMappedWindow(shared->windowAt, shared->windowLength);
    for (size_t n : sizes) {
        for (size_t done = 0; done < n; done += kPieceChunks)
            shared->pieces.push_back({p + done * kChunkBytes, std::min(n, kPieceChunks), counter + done});
        p += n * kChunkBytes;
        counter += n;
    }
    shared->values.resize(shared->pieces.size());
    shared->Start();
    // Without a helper this thread takes every piece.
    if (TreeHelper* helper = TreeHelper::Get()) helper->Post(shared);
    if (!shared->Work(false)) shared->Cut(false);
    if (!shared->WaitForAll()) return false;
    std::vector<std::array<uint8_t, 32>>& pieceValues = shared->values;
    size_t first = 0;
    for (size_t s = 0; s < sizes.size(); ++s) {
        // The subtree's pieces, joined pairwise level by level.
        const size_t count = std::max<size_t>(1, sizes[s] / kPieceChunks);
        for (size_t m = count; m > 1; m /= 2)
            for (size_t i = 0; i < m / 2; ++i)
                Parent(pieceValues[first + 2 * i].data(), pieceValues[first + 2 * i + 1].data(),
                       pieceValues[first + i].data());
        values[s] = pieceValues[first];
        first += count;
    }
    return true;
}

}  // namespace

void CompressInPlace(uint32_t cv[8], const uint8_t block[kBlockBytes], uint32_t blockLen, uint64_t counter,
                     uint32_t flags)
{
    uint32_t v[16];
    Start(v, cv, blockLen, counter, flags);
    Rounds(v, block);
    for (int i = 0; i < 8; ++i) cv[i] = v[i] ^ v[i + 8];
    SecureWipe(v, sizeof v);
}

void CompressOutput(const uint32_t cv[8], const uint8_t block[kBlockBytes], uint32_t blockLen, uint64_t counter,
                    uint32_t flags, uint32_t out[16])
{
    Start(out, cv, blockLen, counter, flags);
    Rounds(out, block);
    for (int i = 0; i < 8; ++i) {
        out[i] ^= out[i + 8];
        out[i + 8] ^= cv[i];
    }
}

void ManyPortable(const uint8_t* input, size_t count, size_t blocks, uint64_t counter, bool countUp, uint32_t flags,
                  uint32_t flagsStart, uint32_t flagsEnd, uint8_t* out)
{
    for (; count > 0; --count, out += 32) {
        uint32_t cv[8];
        std::copy(kIv.begin(), kIv.end(), cv);
        for (size_t b = 0; b < blocks; ++b, input += kBlockBytes) {
            const uint32_t f = flags | (b == 0 ? flagsStart : 0) | (b == blocks - 1 ? flagsEnd : 0);
            CompressInPlace(cv, input, kBlockBytes, counter, f);
        }
        for (int i = 0; i < 8; ++i) bytes::StoreLE<uint32_t>(out + 4 * i, cv[i]);
        if (countUp) ++counter;
    }
}

std::span<const EngineVariant<ManyFn>> Variants() { return kVariants; }

}  // namespace blake3

using namespace blake3;

bool THC_blake3::SelfTest()
{
    return RunSelfTest<THC_blake3>("", "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262", "abc",
                                   "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

std::string_view THC_blake3::ImplementationName() { return ChosenVariant(Variants(), Fastest()).name; }

THC_blake3::~THC_blake3()
{
    if (Initialized) Burn();
}

void THC_blake3::Burn()
{
    SecureWipe(Stack.data(), sizeof Stack);
    SecureWipe(ChunkCv.data(), sizeof ChunkCv);
    SecureWipe(Block.data(), sizeof Block);
    StackDepth = 0;
    ChunkCounter = 0;
    BlockFill = 0;
    BlocksDone = 0;
    Initialized = false;
}

void THC_blake3::Init()
{
    Burn();
    ChunkCv = kIv;
    Initialized = true;
}

// Joins the rightmost subtrees on the stack until it holds one per set bit
// of `chunks`: the lazy merge. A subtree is joined with its sibling only
// when something is known to follow them both, so a parent made here is
// never the root.
void THC_blake3::MergeStack(uint64_t chunks)
{
    while (StackDepth > static_cast<size_t>(std::popcount(chunks))) {
        --StackDepth;
        Parent(Stack[StackDepth - 1].data(), Stack[StackDepth].data(), Stack[StackDepth - 1].data());
    }
}

// The value of a finished subtree of `chunks` chunks (a power of two, at a
// multiple of its size), pushed after the lazy merge.
void THC_blake3::PushSubtree(const uint8_t cv[32], uint64_t chunks)
{
    MergeStack(ChunkCounter);
    std::memcpy(Stack[StackDepth++].data(), cv, 32);
    ChunkCounter += chunks;
}

// Whole chunks straight from the input, as subtrees (PlanSubtrees), each
// pushed as its two halves: the stack then never holds a lone subtree that
// may turn out to be the whole tree, whose top would have to be compressed
// as the root. Only a single chunk alone at the start stays in the chunk
// state, as it may be the root itself. A piece of whole chunks is hashed
// whole, so a mapped window lent whole stays one aligned subtree.
bool THC_blake3::HashSubtrees(const uint8_t*& p, size_t& left)
{
    const size_t whole = left / kChunkBytes;
    if (whole == 0 || (ChunkCounter == 0 && left == kChunkBytes)) return true;
    const ManyFn many = ActiveMany();
    std::vector<size_t> sizes;
    for (size_t n : PlanSubtrees(whole, ChunkCounter)) {
        sizes.push_back(std::max<size_t>(1, n / 2));
        if (n > 1) sizes.push_back(n / 2);
    }
    std::vector<std::array<uint8_t, 32>> values(sizes.size());
    // Read under a guard of its own, so that a cut (a mapped file cut
    // short) leaves nothing held when it is passed on.
    const bool read = whole >= kSplitChunks && UsableCpus() > 1
                          ? SubtreeValuesOnTwoThreads(many, p, sizes, ChunkCounter, values)
                          : platform::GuardMappedReads([&] {
                                uint64_t counter = ChunkCounter;
                                const uint8_t* at = p;
                                for (size_t i = 0; i < sizes.size(); at += sizes[i] * kChunkBytes, counter += sizes[i], ++i)
                                    SubtreeValue(many, at, sizes[i], counter, values[i].data());
                            });
    if (read)
        for (size_t i = 0; i < sizes.size(); ++i) PushSubtree(values[i].data(), sizes[i]);
    SecureWipe(values.data(), values.size() * 32);
    if (!read) return false;
    p += whole * kChunkBytes;
    left -= whole * kChunkBytes;
    return true;
}

// Feeds bytes of the current chunk (no more than it has room for). The
// last block is held back until more bytes come: only then is it known
// not to end the chunk.
void THC_blake3::ChunkUpdate(const uint8_t* p, size_t n)
{
    while (n > 0) {
        if (BlockFill == kBlockBytes) {
            CompressInPlace(ChunkCv.data(), Block.data(), kBlockBytes, ChunkCounter, BlocksDone == 0 ? kChunkStart : 0);
            ++BlocksDone;
            BlockFill = 0;
        }
        const size_t take = std::min(n, kBlockBytes - BlockFill);
        std::memcpy(Block.data() + BlockFill, p, take);
        BlockFill += static_cast<uint32_t>(take);
        p += take;
        n -= take;
    }
}

// Closes the full current chunk, more input to come.
void THC_blake3::EndChunk()
{
    CompressInPlace(ChunkCv.data(), Block.data(), kBlockBytes, ChunkCounter, kChunkEnd);
    uint8_t cv[32];
    for (int i = 0; i < 8; ++i) bytes::StoreLE<uint32_t>(cv + 4 * i, ChunkCv[i]);
    PushSubtree(cv, 1);
    SecureWipe(cv, sizeof cv);
    ChunkCv = kIv;
    BlockFill = 0;
    BlocksDone = 0;
}

void THC_blake3::Update(const void* buffer, uint32_t count)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    size_t left = count;
    auto chunkFill = [&] { return BlocksDone * kBlockBytes + BlockFill; };
    while (left > 0) {
        if (chunkFill() == kChunkBytes) EndChunk();
        // A read cut off there goes on to the reader's guard.
        if (chunkFill() == 0 && !HashSubtrees(p, left)) platform::CutMappedReads();
        const size_t take = std::min(left, kChunkBytes - chunkFill());
        ChunkUpdate(p, take);
        p += take;
        left -= take;
    }
}

void THC_blake3::Final(void* digest)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    // The node being closed: its input block, length, counter and flags.
    std::array<uint32_t, 8> cv = ChunkCv;
    uint8_t block[kBlockBytes];
    uint32_t blockLen = BlockFill;
    uint64_t counter = ChunkCounter;
    uint32_t flags = (BlocksDone == 0 ? kChunkStart : 0) | kChunkEnd;
    size_t depth = StackDepth;
    if (BlocksDone == 0 && BlockFill == 0 && ChunkCounter > 0) {
        // The message ended with whole chunks, all on the stack (two at
        // least, see HashSubtrees): the last two are the first node.
        depth -= 2;
        std::memcpy(block, Stack[depth].data(), 32);
        std::memcpy(block + 32, Stack[depth + 1].data(), 32);
        cv = kIv;
        blockLen = kBlockBytes;
        counter = 0;
        flags = kParent;
    } else {
        // The chunk follows every subtree on the stack: theirs are joined
        // first, and none of those parents is the root.
        MergeStack(ChunkCounter);
        depth = StackDepth;
        std::memset(Block.data() + BlockFill, 0, kBlockBytes - BlockFill);
        std::memcpy(block, Block.data(), kBlockBytes);
    }
    for (size_t i = depth; i-- > 0;) {
        CompressInPlace(cv.data(), block, blockLen, counter, flags);
        std::memcpy(block, Stack[i].data(), 32);
        for (int w = 0; w < 8; ++w) bytes::StoreLE<uint32_t>(block + 32 + 4 * w, cv[w]);
        cv = kIv;
        blockLen = kBlockBytes;
        counter = 0;
        flags = kParent;
    }
    uint32_t out[16];
    CompressOutput(cv.data(), block, blockLen, counter, flags | kRoot, out);
    uint8_t* d = static_cast<uint8_t*>(digest);
    for (int w = 0; w < 8; ++w) bytes::StoreLE<uint32_t>(d + 4 * w, out[w]);
    SecureWipe(out, sizeof out);
    SecureWipe(block, sizeof block);
    SecureWipe(cv.data(), sizeof cv);
    Burn();
}

}  // namespace kelvash
