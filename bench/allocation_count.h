// Heap allocations counted, to show that a steady frame, step or ray cast
// makes none. Include it in the one source file of a benchmark program: it
// replaces the global new and delete.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

// GCC cannot see that these replace the global pair and warns on the free().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Runs `frame` once per benchmark iteration and reports the heap allocations
// of a frame on average as "allocations_per_frame".
template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(g_allocations.load() - before) / double(frames);
}
