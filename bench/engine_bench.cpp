// Engine frame cost, and proof that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "harness.h"

namespace {
std::atomic<long> g_allocations{0};
}

// GCC cannot see that these replace the global pair and warns on the free().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zubo;

// A typical per-frame component: reads time, moves its object a little.
class Spinner : public Component {
public:
    void update() override {
        angle += 90 * time().deltaTime;
        if (angle > 360) angle -= 360;
        transform().setLocalRotation(angle);
    }
    float angle = 0;
};

void runFrames(benchmark::State& state, int objects) {
    zubo::testing::Harness h;
    h.scene([&](Engine& e) {
        for (int i = 0; i < objects; ++i) e.create("Object").add<Spinner>();
    });
    h.frames(10);  // past start-up
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        h.frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(g_allocations.load() - before) / double(frames);
}

void BM_FrameEmpty(benchmark::State& state) { runFrames(state, 0); }
void BM_Frame200Objects(benchmark::State& state) { runFrames(state, 200); }

}  // namespace

BENCHMARK(BM_FrameEmpty);
BENCHMARK(BM_Frame200Objects);
BENCHMARK_MAIN();
