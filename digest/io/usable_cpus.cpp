/*
 * Forwards to the platform's count of processors this thread may run on.
 */
#include "digest/io/usable_cpus.h"

#include "platform/processors.h"

namespace kelvash {

unsigned UsableCpus() { return platform::UsableProcessors(); }

}  // namespace kelvash
