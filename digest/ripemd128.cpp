// Placeholder until the engine is written: it refuses to run.
#include "digest/ripemd128.h"

#include <stdexcept>

namespace kelvash {
namespace {
const EngineVariant<Compress32> kVariants[] = {
    {"portable", &Ripemd128CompressPortable, &AlwaysRuns},
};
}  // namespace

void Ripemd128CompressPortable(uint32_t*, const uint8_t*, size_t) { throw std::logic_error("THC_ripemd128 not built yet"); }
std::span<const EngineVariant<Compress32>> Ripemd128Traits::Variants() { return kVariants; }
bool THC_ripemd128::SelfTest() { return false; }
void THC_ripemd128::Init() { InitWith({}); }
void THC_ripemd128::Final(void* digest) { FinalWith(digest, 4); }

}  // namespace kelvash
