// CRC-32 folding 128 bits at a time with PCLMULQDQ.
#include "digest/crc32_kernels.h"

#if KELVASH_CRC32_CLMUL

#include "digest/cpu_features.h"
#include "digest/crc32_fold.h"

namespace kelvash {

using namespace crc32fold;

namespace {
KELVASH_TARGET_PCLMUL inline __m128i Load(const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }
}  // namespace

KELVASH_TARGET_PCLMUL uint32_t Crc32Pclmul(uint32_t crc, const uint8_t* p, size_t n)
{
    cpu::ClearUpperHalves();
    // Four lanes in flight hide the multiplier's latency; below that the
    // table is as quick.
    constexpr size_t kStride = 64;
    if (n < kStride) return Crc32Portable(crc, p, n);

    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = Load(p + 16);
    __m128i x2 = Load(p + 32);
    __m128i x3 = Load(p + 48);
    p += kStride;
    n -= kStride;

    const __m128i k64 = Pair(FoldBy(kStride));
    for (; n >= kStride; p += kStride, n -= kStride) {
        x0 = Fold(x0, k64, Load(p));
        x1 = Fold(x1, k64, Load(p + 16));
        x2 = Fold(x2, k64, Load(p + 32));
        x3 = Fold(x3, k64, Load(p + 48));
    }

    const __m128i k16 = Pair(FoldBy(16));
    __m128i x = Fold(Fold(Fold(x0, k16, x1), k16, x2), k16, x3);
    for (; n >= 16; p += 16, n -= 16) x = Fold(x, k16, Load(p));

    return Crc32Portable(Reduce(x), p, n);
}

}  // namespace kelvash

#endif
