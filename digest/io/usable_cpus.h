// How many CPUs this thread may run on.
#pragma once

namespace kelvash {

// The CPUs of the thread's affinity mask (taskset, cgroups), at least 1.
// With one, no helper thread can run beside the caller.
unsigned UsableCpus();

}  // namespace kelvash
