// How many processors this process may run on.
#pragma once

namespace kelvash::platform {

// The processors of the process's affinity (sched_getaffinity,
// GetProcessAffinityMask), else those of the machine; at least 1.
unsigned UsableProcessors();

}  // namespace kelvash::platform
