// Placeholder until the engine is written: it refuses to run.
#include "digest/tiger.h"

#include <stdexcept>

namespace kelvash {
namespace {
const EngineVariant<Compress64> kVariants[] = {
    {"portable", &TigerCompressPortable, &AlwaysRuns},
};
}  // namespace

void TigerCompressPortable(uint64_t*, const uint8_t*, size_t) { throw std::logic_error("THC_tiger not built yet"); }
std::span<const EngineVariant<Compress64>> TigerTraits::Variants() { return kVariants; }
bool THC_tiger::SelfTest() { return false; }
void THC_tiger::Init() { InitWith({}); }
void THC_tiger::Final(void* digest) { FinalWith(digest, 3); }

}  // namespace kelvash
