#include "tools/parallel.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace zubo::tools {

unsigned usableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

void forEachInParallel(size_t count, unsigned workers, const std::function<void(size_t)>& job) {
#ifdef __EMSCRIPTEN__
    workers = 1;
#endif
    if (workers <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) job(i);
        return;
    }
    // Jobs are taken in order as threads come free, so the longest, put first
    // by the caller, do not end up last on one thread.
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::exception_ptr failed;
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) try {
                job(i);
            } catch (...) {
                std::lock_guard<std::mutex> hold(lock);
                if (!failed) failed = std::current_exception();
                next = count;  // the caller hears of the first fault; the rest is not started
            }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers && t < count; ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    if (failed) std::rethrow_exception(failed);
}

}  // namespace zubo::tools
