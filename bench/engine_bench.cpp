// Engine frame cost, and proof that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "harness.h"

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
    timeFrames(state, [&] { h.frame(); });
}

void BM_FrameEmpty(benchmark::State& state) { runFrames(state, 0); }
void BM_Frame200Objects(benchmark::State& state) { runFrames(state, 200); }

}  // namespace

BENCHMARK(BM_FrameEmpty);
BENCHMARK(BM_Frame200Objects);
BENCHMARK_MAIN();
