// Placeholder until the engine is written: it refuses to run.
#include "digest/sha1.h"

#include <stdexcept>

namespace kelvash {
namespace {
const EngineVariant<Compress32> kVariants[] = {
    {"portable", &Sha1CompressPortable, &AlwaysRuns},
};
}  // namespace

void Sha1CompressPortable(uint32_t*, const uint8_t*, size_t) { throw std::logic_error("THC_sha1 not built yet"); }
std::span<const EngineVariant<Compress32>> Sha1Traits::Variants() { return kVariants; }
bool THC_sha1::SelfTest() { return false; }
void THC_sha1::Init() { InitWith({}); }
void THC_sha1::Final(void* digest) { FinalWith(digest, 5); }

}  // namespace kelvash
