// Placeholder until the engine is written: it refuses to run.
#include "digest/ripemd160.h"

#include <stdexcept>

namespace kelvash {
namespace {
const EngineVariant<Compress32> kVariants[] = {
    {"portable", &Ripemd160CompressPortable, &AlwaysRuns},
};
}  // namespace

void Ripemd160CompressPortable(uint32_t*, const uint8_t*, size_t) { throw std::logic_error("THC_ripemd160 not built yet"); }
std::span<const EngineVariant<Compress32>> Ripemd160Traits::Variants() { return kVariants; }
bool THC_ripemd160::SelfTest() { return false; }
void THC_ripemd160::Init() { InitWith({}); }
void THC_ripemd160::Final(void* digest) { FinalWith(digest, 5); }

}  // namespace kelvash
