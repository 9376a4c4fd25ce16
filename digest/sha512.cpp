// Placeholder until the engine is written: it refuses to run.
#include "digest/sha512.h"

#include <stdexcept>

namespace kelvash {
namespace {
const EngineVariant<Compress64> kVariants[] = {
    {"portable", &Sha512CompressPortable, &AlwaysRuns},
};
}  // namespace

void Sha512CompressPortable(uint64_t*, const uint8_t*, size_t) { throw std::logic_error("SHA-512 not built yet"); }
std::span<const EngineVariant<Compress64>> Sha512Traits::Variants() { return kVariants; }
bool THC_sha384::SelfTest() { return false; }
void THC_sha384::Init() { InitWith({}); }
void THC_sha384::Final(void* digest) { FinalWith(digest, 6); }
bool THC_sha512::SelfTest() { return false; }
void THC_sha512::Init() { InitWith({}); }
void THC_sha512::Final(void* digest) { FinalWith(digest, 8); }

}  // namespace kelvash
