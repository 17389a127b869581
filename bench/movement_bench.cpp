// Player movement costs: a swipe of a group of 5 ray characters from the
// swipe to all at rest, one frame of that group's glide (against the same
// level's frame at rest), and one grid resolution of 5 players.
#include <benchmark/benchmark.h>

#include <vector>

#include "harness.h"
#include "movement/grid_manager.h"
#include "movement/moveable_cell.h"
#include "movement/ray_scene.h"  // tests/movement: the ray levels of the tests
#include "platform/tilemap.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

constexpr int kCharacters = 5;

// A 13 x 5 room with one ray character per row, at the left wall.
struct RayLevel {
    Harness h;
    RaycastManager* director = nullptr;
    std::vector<RayPoweredMove*> movers;
    bool right = true;

    explicit RayLevel(float speed) {
        h.scene([&](Engine& e) {
            director = &e.create("Director").add<RaycastManager>();
            enclose(e, 0, 12, 0, kCharacters - 1);
            for (int i = 0; i < kCharacters; ++i) {
                auto& m = character(e, "Blue " + std::to_string(i), {0, float(i)}, director, "Player", true);
                m.speed = speed;
                movers.push_back(&m);
            }
        });
        h.frames(3);
    }
    void startMove() {
        director->Sort(right ? RaycastManager::Direction::Right : RaycastManager::Direction::Left);
        right = !right;
    }
    bool anyMoving() const {
        for (auto* m : movers)
            if (m->isMoving) return true;
        return false;
    }
};

void BM_RaySwipeToRest(benchmark::State& state) {
    RayLevel level(35);
    long frames = 0;
    for (auto _ : state) {
        const float to = level.right ? 800 : 200;
        level.right = !level.right;
        level.h.swipe({500, 900}, {to, 900});
        frames += 3;
        while (level.director->moving()) {
            level.h.frame();
            ++frames;
        }
        level.h.frame();  // the director sees the rest
        ++frames;
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaySwipeToRest)->Unit(benchmark::kMicrosecond);

// A frame while all five glide: slow enough that a glide lasts many frames.
void BM_RayGlideFrame(benchmark::State& state) {
    RayLevel level(0.5f);
    level.startMove();
    for (auto _ : state) {
        if (!level.anyMoving()) {
            state.PauseTiming();
            level.h.frames(2);
            level.startMove();
            state.ResumeTiming();
        }
        level.h.frame();
    }
    state.counters["per_character"] = benchmark::Counter(double(state.iterations()) * kCharacters,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RayGlideFrame)->Unit(benchmark::kMicrosecond);

// The same level's frame with everyone at rest, to tell the glide's own cost.
void BM_RayRestFrame(benchmark::State& state) {
    RayLevel level(35);
    for (auto _ : state) level.h.frame();
}
BENCHMARK(BM_RayRestFrame)->Unit(benchmark::kMicrosecond);

// Five grid players, one per row of a 13 x 5 floor; the fifth request resolves them all.
void BM_GridResolution5(benchmark::State& state) {
    Harness h;
    std::vector<Grid::MoveableCell*> players;
    h.scene([&](Engine& e) {
        auto& g = e.create("Grid");
        auto& tiles = g.add<TileMap>();
        for (int x = 0; x <= 12; ++x)
            for (int y = 0; y < kCharacters; ++y) tiles.setTile(x, y);
        auto& manager = g.add<Grid::GridManager>();
        for (int i = 0; i < kCharacters; ++i) {
            auto& o = e.create("Blue " + std::to_string(i));
            o.setTag("Player");
            o.transform().setPosition({0, float(i), 0});
            auto& m = o.add<Grid::MoveableCell>();
            m.grid = &manager;
            manager.cells.push_back(&m);
            players.push_back(&m);
        }
    });
    h.frames(2);
    bool right = true;
    for (auto _ : state) {
        const auto d = right ? Grid::MoveDirection::Right : Grid::MoveDirection::Left;
        for (auto* p : players) p->Move(d);
        state.PauseTiming();
        right = !right;
        while (players[0]->isMoving()) h.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridResolution5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
