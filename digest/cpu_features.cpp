/*
 * Probes the x86 CPUID leaves and the XCR0 register once into a Features record, which Detected
 * caches in a function-local static so every later call returns the same reference.
 * ClearUpperHalves and FlagsText read that cached record. ForcePortable and PortableForced keep an
 * independent atomic switch beside it. On other architectures the probe sets nothing, so every
 * feature stays false.
 */
#include "digest/cpu_features.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kelvash::cpu {
namespace {

// Atomic so one thread can flip the switch while engines on other threads read it.
std::atomic<bool> g_forcePortable{false};

#if defined(__x86_64__) || defined(__i386__)
unsigned long long ReadXcr0()
{
    unsigned int lo = 0, hi = 0;
    // XGETBV with ECX = 0 reads XCR0, which says which register states the operating system saves.
    // It is only executed when OSXSAVE is set (see the check below).
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<unsigned long long>(hi) << 32) | lo;
}
#endif

Features Probe()
{
    Features f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // Without leaf 1 the record is returned with every feature false.
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    f.ssse3 = c & bit_SSSE3;
    f.sse41 = c & bit_SSE4_1;
    f.pclmul = c & bit_PCLMUL;
    const bool osxsave = c & bit_OSXSAVE;
    const bool avxBit = c & bit_AVX;
    unsigned long long xcr0 = osxsave ? ReadXcr0() : 0;
    // Mask 0x6 needs both the SSE and AVX state bits before YMM registers count as usable. Mask
    // 0xE6 adds bits 5 to 7 (opmask, upper ZMM halves, ZMM16-31), which AVX-512 needs.
    const bool ymmSaved = (xcr0 & 0x6) == 0x6;
    const bool zmmSaved = (xcr0 & 0xE6) == 0xE6;
    f.avx = avxBit && ymmSaved;
    // Leaf 7 is read only when the highest basic leaf reaches 7; otherwise the leaf-7 flags stay
    // false.
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        f.avx2 = f.avx && (b & bit_AVX2);
        f.bmi1 = b & bit_BMI;
        f.bmi2 = b & bit_BMI2;
        f.sha = b & bit_SHA;
        f.avx512f = zmmSaved && (b & bit_AVX512F);
        f.avx512bw = f.avx512f && (b & bit_AVX512BW);
        f.avx512vl = f.avx512f && (b & bit_AVX512VL);
        f.vpclmul = f.avx && (c & bit_VPCLMULQDQ);
    }
#endif
    return f;
}

}  // namespace

const Features& Detected()
{
    // The static is initialised once, under the language's thread-safe rule for local statics, so
    // Probe runs a single time.
    static const Features features = Probe();
    return features;
}

#if defined(__x86_64__) || defined(__i386__)
namespace {
__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }
}  // namespace

void ClearUpperHalves()
{
    // The AVX bit is cached in its own static after the first call.
    static const bool avx = Detected().avx;
    if (avx) ZeroUpper();
}
#else
void ClearUpperHalves() {}
#endif

void ForcePortable(bool on) { g_forcePortable.store(on); }

bool PortableForced() { return g_forcePortable.load(); }

std::string FlagsText()
{
    const Features& f = Detected();
    std::string out;
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!out.empty()) out += ' ';
        out += name;
    };
    add(f.ssse3, "ssse3");
    add(f.sse41, "sse4.1");
    add(f.avx, "avx");
    add(f.avx2, "avx2");
    add(f.bmi1, "bmi1");
    add(f.bmi2, "bmi2");
    add(f.avx512f, "avx512f");
    add(f.avx512bw, "avx512bw");
    add(f.avx512vl, "avx512vl");
    add(f.sha, "sha_ni");
    add(f.pclmul, "pclmulqdq");
    add(f.vpclmul, "vpclmulqdq");
    // Gives "none" when none of the listed flags is set.
    return out.empty() ? "none" : out;
}

}  // namespace kelvash::cpu
