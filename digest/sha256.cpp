// Placeholder until the engine is written: it refuses to run.
#include "digest/sha256.h"

#include <stdexcept>

namespace kelvash {
namespace {
const EngineVariant<Compress32> kVariants[] = {
    {"portable", &Sha256CompressPortable, &AlwaysRuns},
};
}  // namespace

void Sha256CompressPortable(uint32_t*, const uint8_t*, size_t) { throw std::logic_error("THC_sha256 not built yet"); }
std::span<const EngineVariant<Compress32>> Sha256Traits::Variants() { return kVariants; }
bool THC_sha256::SelfTest() { return false; }
void THC_sha256::Init() { InitWith({}); }
void THC_sha256::Final(void* digest) { FinalWith(digest, 8); }

}  // namespace kelvash
