// Physics cost in a level-sized world: 150 static tiles, 30 trigger coins and
// 5 characters moved by code, each with a solid box and a trigger. One step
// with every character moving (as while the group glides), one with nothing
// moved, and a 20-unit ray cast that collects every hit.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_count.h"
#include "harness.h"

using namespace zubo;

namespace {

class Counter : public Component {
public:
    static inline long events = 0;
    void onTriggerEnter(Collider&) override { ++events; }
    void onTriggerStay(Collider&) override { ++events; }
    void onTriggerExit(Collider&) override { ++events; }
};

struct Level {
    testing::Harness h;
    std::vector<SceneObject*> characters;
    float phase = 0;

    Level() {
        h.scene([&](Engine& e) {
            int tiles = 0;
            auto tile = [&](float x, float y) {
                ++tiles;
                auto& o = e.create("Tile");
                o.transform().setPosition({x, y});
                o.setLayer(10);
                o.add<BoxCollider>();
            };
            // A 30 x 12 room: floor, ceiling, two walls, and three shelves.
            for (int x = 0; x < 30; ++x) {
                tile(float(x), 0);
                tile(float(x), 11);
            }
            for (int y = 1; y <= 10; ++y) {
                tile(0, float(y));
                tile(29, float(y));
            }
            for (int y : {3, 6, 9})
                for (int x = 3; x < 27 && tiles < 150; ++x) tile(float(x), float(y));
            for (int y : {1, 2, 4, 5, 7, 8})
                for (int x : {4, 9, 14, 19, 24}) {
                    auto& coin = e.create("Coin");
                    coin.transform().setPosition({float(x), float(y)});
                    auto& c = coin.add<CircleCollider>();
                    c.radius = 0.3f;
                    c.isTrigger = true;
                    coin.add<Counter>();
                }
            for (int y : {1, 2, 4, 5, 7}) {
                auto& guy = e.create("Player");
                guy.transform().setPosition({2, float(y)});
                guy.setLayer(10);
                guy.add<BoxCollider>().size = {0.9f, 0.9f};
                auto& feet = e.create("Feet", &guy);
                auto& t = feet.add<BoxCollider>();
                t.size = {0.5f, 0.5f};
                t.isTrigger = true;
                characters.push_back(&guy);
            }
        });
        h.frame(0.02);
    }

    void moveCharacters() {
        phase += 0.1f;
        if (phase > 25) phase = 0;
        for (auto* c : characters) {
            Vec3 p = c->transform().position();
            c->transform().setPosition({2 + phase, p.y});
        }
    }
};

void BM_StepCharactersMoving(benchmark::State& state) {
    Level level;
    Physics& physics = level.h.engine().physics();
    for (int i = 0; i < 300; ++i) {  // reach steady state: vectors grown, own bodies made
        level.moveCharacters();
        physics.step(0.02f);
    }
    long before = Counter::events, allocations = g_allocations;
    for (auto _ : state) {
        level.moveCharacters();
        physics.step(0.02f);
    }
    double n = double(state.iterations());
    state.counters["events/step"] = double(Counter::events - before) / n;
    state.counters["allocs/step"] = double(g_allocations - allocations) / n;
}
BENCHMARK(BM_StepCharactersMoving);

void BM_StepNothingMoved(benchmark::State& state) {
    Level level;
    Physics& physics = level.h.engine().physics();
    level.moveCharacters();
    physics.step(0.02f);
    for (auto _ : state) physics.step(0.02f);
}
BENCHMARK(BM_StepNothingMoved);

// Up through the three shelves and the coins between them, to the ceiling.
void BM_RayCast20AllHits(benchmark::State& state) {
    Level level;
    Physics& physics = level.h.engine().physics();
    std::vector<RayHit> hits;
    physics.rayCastAll({4, 1.5f}, {0, 1}, 20, kAllLayers, hits);
    long allocations = g_allocations;
    for (auto _ : state) {
        physics.rayCastAll({4, 1.5f}, {0, 1}, 20, kAllLayers, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = double(hits.size());
    state.counters["allocs/cast"] = double(g_allocations - allocations) / double(state.iterations());
}
BENCHMARK(BM_RayCast20AllHits);

// The same ray right after the characters moved: it pushes their transforms first.
void BM_RayCast20AfterMove(benchmark::State& state) {
    Level level;
    Physics& physics = level.h.engine().physics();
    std::vector<RayHit> hits;
    for (auto _ : state) {
        level.moveCharacters();
        physics.rayCastAll({4, 1.5f}, {0, 1}, 20, kAllLayers, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RayCast20AfterMove);

}  // namespace

BENCHMARK_MAIN();
