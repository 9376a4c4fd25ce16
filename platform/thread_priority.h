// Work that should yield to what the user is doing.
#pragma once

namespace kelvash::platform {

// Lowers the calling thread's priority a step (POSIX: nice by steps; the
// threads it starts afterwards inherit it; Windows: below normal, which
// each thread must ask for itself). Where it fails the thread keeps its
// priority.
void RunNicer(int steps);

}  // namespace kelvash::platform
