#include "digest/engines_in_use.h"

#include "digest/crc32.h"
#include "digest/md5.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/tiger.h"

namespace kelvash {

namespace {

template <class Component>
EngineInUse Of()
{
    return {Component::GetAlgorithm(), Component::ImplementationName()};
}

}  // namespace

std::vector<EngineInUse> EnginesInUse()
{
    return {{"CRC-32", Crc32ImplementationName()},
            Of<THC_md5>(),
            Of<THC_ripemd128>(),
            Of<THC_ripemd160>(),
            Of<THC_sha1>(),
            Of<THC_sha256>(),
            Of<THC_sha384>(),
            Of<THC_sha512>(),
            Of<THC_tiger>()};
}

}  // namespace kelvash
