// The stream UpdateStream reads a file through: a large file mapped a
// window at a time and lent in place (no copy out of the page cache), any
// other read in blocks on the hashing thread into a buffer the size of a
// core's cache, pieces lent in place,
// the holes of a sparse file served as zeros without reading, on a large
// file the helper thread reading ahead where that was measured to be faster
// (read_way.h), and every failed read kept for the owner to see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_handle.h"
#include "digest/hash_component.h"
#include "digest/io/read_ahead.h"
#include "digest/io/read_control.h"
#include "digest/io/read_way.h"
#include "digest/io/window_ahead.h"

namespace kelvash {

class TFileStream final : public TStream {
public:
    TFileStream() = default;
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Opens a regular file as OpenRegularFileForReading does; false when it
    // cannot be opened (LastError() then holds the errno). engine keys the
    // way a large file is read (read_way.h: the algorithm index); -1 reads
    // on the caller's thread, never mapped. control, when given, is checked before every
    // block (a stop ends the file with ECANCELED) and counts the bytes read.
    bool Open(const std::string& path, int engine = -1, TReadControl* control = nullptr,
              TOpenedFileGate* gate = nullptr);
    void Close();
    // Whether files opened from now on may be mapped (kMapFrom): only for
    // a reader whose reads run under platform::GuardMappedReads, as the
    // bytes of a mapped file cut short fault when read.
    void MayMap(bool on) { mayMap_ = on; }
    // The errno of the failed open, or of the first read that failed; 0 while
    // none has. After a failed read the stream delivers nothing more (until
    // the next Open): the bytes before it are not the file, and whoever
    // digests them must not pass their digest off as the file's.
    int LastError() const { return error_; }
    // The last read found the end of the data, or failed. A later Read tries
    // again, so bytes appended since are still read.
    bool AtEnd() const { return atEnd_ || error_ != 0; }
    // The size the file had when it was opened.
    uint64_t Size() const { return size_; }
    // Ends the file with err: the caller's reads of a mapped window were
    // cut off (platform/mapped_reads.h).
    void Fail(int err);

    // Serves the caller's pieces from larger reads of the file, so a file
    // costs a few read() calls instead of one per 8192-byte piece.
    uint32_t Read(void* buffer, uint32_t count) override;
    // Lends a piece straight from the block when it holds the whole piece
    // (nearly always), saving the copy into the caller's buffer.
    const uint8_t* ReadInPlace(uint32_t count, uint32_t& got) override;

    // Largest read() made into the stream's own buffer: copied into a
    // buffer that stays in the core's cache, a block is hashed from there
    // (256 KiB measured faster than 1 MiB on the hashing thread).
    static constexpr size_t kReadAhead = 256 * 1024;
    // Regular files from this size on are mapped, a window at a time, read
    // ahead and dropped behind by the system; bytes appended after the
    // open are read.
    static constexpr uint64_t kMapFrom = uint64_t{8} << 20;
    static constexpr size_t kMapWindow = size_t{64} << 20;

private:
    // The next block into block_: from the helper, zeros for a hole, or a
    // read on this thread. False at the end or on a failed read.
    bool Refill();
    bool RefillFromHelper();
    bool RefillOwnBlock();
    // Starts or stops the helper at offset_; false when it cannot start.
    bool UseHelper(bool on);
    // The most one refill can hold.
    size_t BlockCapacity() const { return worker_.Active() ? TReadAhead::kBlock : capacity_; }
    // Reads straight into buffer until count bytes, the end or a failure.
    uint32_t ReadDirect(uint8_t* buffer, uint32_t count);
    // How many bytes from offset_ one read may ask for (up to count): not
    // into a hole. Sets holeLeft_ when offset_ is in one.
    size_t DataAhead(size_t count);
    // A read that gave no bytes: the end of the data (err 0) or a failure.
    bool Ended(int err);
    // The next window of the mapping into block_; false when it cannot be
    // mapped (or the size at the open is all served).
    bool RefillFromMap();
    void Unmap();

    platform::FileHandle fd_ = platform::kNoFile;
    int error_ = 0;
    TReadControl* control_ = nullptr;
    bool atEnd_ = false;
    uint64_t size_ = 0;
    // The file offset of the next byte to read (reads are preads: looking
    // for holes moves the descriptor's offset).
    uint64_t offset_ = 0;
    // Holes: looked for only in a file with fewer blocks than its size
    // needs. Up to dataEnd_ the file is data; holeLeft_ zero bytes follow
    // offset_ when it is in a hole.
    bool sparse_ = false;
    uint64_t dataEnd_ = 0;
    uint64_t holeLeft_ = 0;
    // File bytes read ahead of the caller, block_[begin_, end_) not yet
    // served. block_ is a block of the helper's while it reads the file,
    // the zero block in a hole, else ahead_, which is wiped on Close like
    // every buffer that held message bytes (the helper wipes its own).
    TReadAhead worker_;
    TReadWayTrial way_;
    const uint8_t* block_ = nullptr;
    struct AlignedDelete {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], AlignedDelete> ahead_;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t end_ = 0;
    // Mapped up to size_ while mapping_; map_ is the window block_ is.
    bool mayMap_ = false;
    bool mapping_ = false;
    const uint8_t* map_ = nullptr;
    size_t mapLength_ = 0;
    // The window after map_, where another CPU can enter its pages.
    TWindowAhead windowAhead_;
};

}  // namespace kelvash
