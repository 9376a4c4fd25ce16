// The hash component base: every algorithm but CRC-32 is an object of a
// class derived from THC_hash, driven as Init, any number of Update /
// UpdateStream / UpdateStr, then Final.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvash {

// Raised on misuse, e.g. Update or Final before Init ("Hash not initialized").
class EHC_hash : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kHashNotInitialized = "Hash not initialized";

// The byte source that UpdateStream reads from. Read returns how many bytes
// it delivered; a stream that ends early or fails simply delivers fewer.
class TStream {
public:
    virtual ~TStream() = default;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // The same read without a copy: up to count bytes lent in place (their
    // number in got), valid until the next call on the stream. nullptr when
    // the stream cannot lend them; the caller then uses Read.
    virtual const uint8_t* ReadInPlace(uint32_t /*count*/, uint32_t& /*got*/) { return nullptr; }
};

class THC_hash {
public:
    THC_hash() = default;
    THC_hash(const THC_hash&) = delete;
    THC_hash& operator=(const THC_hash&) = delete;
    // Concrete classes burn their own state when destroyed while initialised.
    virtual ~THC_hash() = default;

    // Class-level answers of the base; every concrete class hides them with
    // its own static functions of the same names.
    static int GetId() { return -1; }
    static std::string GetAlgorithm() { return {}; }
    static int GetHashSize() { return -1; }
    static bool SelfTest() { return false; }

    // The same answers through an object (the published properties).
    virtual int Id() const { return GetId(); }
    virtual std::string Algorithm() const { return GetAlgorithm(); }
    virtual int HashSize() const { return GetHashSize(); }
    int DigestBytes() const { return HashSize() > 0 ? HashSize() / 8 : 0; }

    virtual void Init() {}
    // Writes HashSize()/8 bytes to digest, then burns the state.
    virtual void Final(void* /*digest*/) {}
    virtual void Burn() {}
    virtual void Update(const void* /*buffer*/, uint32_t /*count*/) {}

    // Feeds count bytes from the stream in reads of 8192 bytes; what a read
    // fails to deliver is simply not fed. An engine that wants more at once
    // (LargePiece) is lent pieces of that size where the stream holds them.
    void UpdateStream(TStream& stream, uint32_t count);
    // 0, or the piece an engine runs much faster on: a tree hash needs many
    // whole chunks in one Update to hash them side by side.
    virtual uint32_t LargePiece() const { return 0; }
    // Feeds the bytes of text, without a terminating zero.
    void UpdateStr(std::string_view text);

    bool IsInitialized() const { return Initialized; }

    static constexpr uint32_t kStreamPiece = 8192;

protected:
    bool Initialized = false;
};

}  // namespace kelvash
