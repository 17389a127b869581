// Work spread over threads for the level tools (the game itself never starts
// a thread). Each job gets its own engine, so nothing is shared but what the
// caller locks.
#pragma once

#include <cstddef>
#include <functional>

namespace zubo::tools {

// The cores this process may run on (its affinity), at least 1.
unsigned usableCores();

// Calls job(0) ... job(count - 1), each once, on up to `workers` threads; the
// browser build has no threads and runs them in order. The first exception a
// job throws is thrown again once every thread has stopped.
void forEachInParallel(size_t count, unsigned workers, const std::function<void(size_t)>& job);

}  // namespace zubo::tools
