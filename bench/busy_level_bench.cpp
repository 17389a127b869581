// One frame of a busy level: 5 ray characters gliding back and forth across a
// room, 30 coins, 2 ladybugs and 2 spiders walking, 2 guns with bullets in
// flight, and a camera shake. Target: under 60 microseconds per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "actors/bullet_script.h"
#include "actors/camera_shake.h"
#include "actors/gun_script.h"
#include "actors/lady_bug_script.h"
#include "actors/spider_script.h"
#include "allocation_count.h"
#include "harness.h"
#include "level/coin_script.h"
#include "movement/ray_scene.h"  // tests/movement: walls and ray characters
#include "platform/media.h"

namespace {

using namespace zubo;
using namespace zubo::testing;

// One row per character, counted up from row 0, while coins start at row 6: a seventh character
// would share row 6 with them.
constexpr int kCharacters = 5;
// Coins fill ten columns a row from row 6, so 30 take rows 6 to 8 and more than 60 would pass the
// room's top row, 11.
constexpr int kCoins = 30;

// The constructor builds and warms up the whole world, so that a benchmark times only calls of
// frame().
struct BusyLevel {
    Harness h;
    // Set while the scene is built and used unchecked by frame(), which needs it non-null.
    RaycastManager* director = nullptr;
    // Direction of the next swipe; it starts true because the characters stand at column 0 and can
    // only glide right.
    bool right = true;

    BusyLevel() {
        h.scene([&](Engine& e) {
            director = &e.create("Director").add<RaycastManager>();
            // A 13 x 12 room: characters on rows 0-4, coins on rows 6-11, walkers
            // and guns above the walls.
            enclose(e, 0, 12, 0, 11);
            for (int i = 0; i < kCharacters; ++i) {
                auto& m = character(e, "Blue " + std::to_string(i), {0, float(i)}, director, "Player", true);
                m.speed = 20;
            }
            for (int i = 0; i < kCoins; ++i) {
                // Column is the remainder plus 1, row the quotient plus 6: coin 23 sits at column
                // 4, row 8.
                auto& c = tile(e, "Coin " + std::to_string(i), {float(i % 10 + 1), float(6 + i / 10)}, 0, true);
                c.add<AudioPlayer>().clip = "coin";
                c.add<ParticleEffect>();
                c.add<coinScript>();
            }
            for (int i = 0; i < 4; ++i) {
                auto& w = e.create("Walker " + std::to_string(i));
                w.transform().setPosition({float(3 * i), 20});
                std::vector<Ref<SceneObject>> places;
                for (int k = 0; k < 2; ++k) {
                    auto& p = e.create("Place");
                    // The first place is the walker's own start, the second 2 right and 1 up:
                    // walker 1 has (3, 20) and (5, 21).
                    p.transform().setPosition({float(3 * i + 2 * k), 20.0f + float(k)});
                    places.push_back(&p);
                }
                // Walkers 0 and 1 become ladybugs, 2 and 3 spiders.
                if (i < 2) {
                    animator(w, {"LadyBug Walk", "LadyBug Idle"});
                    auto& bug = w.add<LadyBugScript>();
                    bug.Places = places;
                    bug.stopTime = {0.5f, 1.5f};
                    bug.speed = 1;
                } else {
                    auto& spider = w.add<SpiderScript>();
                    spider.Places = places;
                    spider.stopTime = {0.5f, 1.5f};
                    spider.speed = 1;
                }
            }
            auto& impact = e.create("Impact");
            impact.setActive(false);
            auto& bullet = e.create("Bullet");
            bullet.setTag("bullet");
            bullet.add<CircleCollider>().isTrigger = true;
            bullet.add<Body>().gravityScale = 0;
            bullet.add<BulletScript>().particleGameobject = &impact;
            bullet.get<BulletScript>()->rotateSpeed = 180;
            bullet.get<BulletScript>()->lifeTime = 2;
            bullet.setActive(false);
            for (int g = 0; g < 2; ++g) {
                auto& gun = e.create("Gun " + std::to_string(g));
                gun.transform().setPosition({float(-10 - 20 * g), 30});
                auto& spawn = e.create("Spawn", &gun);
                spawn.transform().setRotation(90);  // local down is world right
                auto& s = gun.add<GunScript>();
                s.RepeatTime = 0.4f;
                s.BulletSpeed = 200;
                s.Bullet = &bullet;
                s.SpawnPoint = &spawn;
            }
            auto& cam = e.create("Main Camera");
            cam.add<Camera>();
            // Far longer than a benchmark run, so the shake is meant to last through every timed
            // frame.
            cam.add<CameraShake>().shakeDuration = 1e9f;
        });
        // These frames run before timeFrames first reads the allocation counter, so start-up
        // allocations stay out of its average.
        h.frames(150);  // past start-up, with bullets in flight
    }
    void frame() {
        // A new swipe waits until the last glide has ended; flipping the direction each time keeps
        // the group crossing the room. The swipe's cost counts in the frame that starts it.
        if (!director->moving()) {
            director->Sort(right ? RaycastManager::Direction::Right : RaycastManager::Direction::Left);
            right = !right;
        }
        h.frame();
    }
};

void BM_BusyLevelFrame(benchmark::State& state) {
    BusyLevel level;
    timeFrames(state, [&] { level.frame(); });
    // Read once after the timed loop, when the allocation average is already stored, so this
    // search affects neither figure.
    state.counters["bullets"] = double(level.h.engine().findAllWithTag("bullet").size());
}

}  // namespace

BENCHMARK(BM_BusyLevelFrame);
BENCHMARK_MAIN();
