// What the processor offers, probed once at run time, and the switch that
// makes every engine take its portable path (tests compare the two).
#pragma once

#include <string>

namespace kelvash::cpu {

struct Features {
    bool sse41 = false;
    bool ssse3 = false;
    bool avx = false;
    bool avx2 = false;
    bool bmi1 = false;       // BEXTR, ANDN
    bool bmi2 = false;
    bool avx512f = false;
    bool avx512bw = false;
    bool avx512vl = false;
    bool sha = false;         // SHA-1 / SHA-256 instructions (SHA-NI)
    bool pclmul = false;      // carry-less multiplication
    bool vpclmul = false;     // its AVX-512 / AVX2 wide form
};

// The processor's features (probed on first call).
const Features& Detected();

void ForcePortable(bool on);
bool PortableForced();

// A short line of the flags that matter here, e.g. "sha_ni pclmul avx2".
std::string FlagsText();

// VZEROUPPER when the processor has AVX, else nothing. The engines whose
// instructions are SSE-encoded (SHA-NI, PCLMULQDQ) call it first: run
// while other code in the process had left the upper halves of the vector
// registers in use, they measured 22 % slower on a Zen 4.
void ClearUpperHalves();

}  // namespace kelvash::cpu
