// Level load: reading a compact level, expanding it with the frame, checking
// and building it in a headless engine, then its first frame (target: under
// 2 ms); the main menu likewise.
#include <benchmark/benchmark.h>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"

static void BM_LevelLoad(benchmark::State& state) {
    zubo::content::ContentLibrary lib(zubo::content::defaultContentRoot("/proc/self/exe"));
    lib.load();
    zubo::HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    int i = 0;
    for (auto _ : state) {
        bool ok = host.engine().loadSceneNow(1 + (i++ % 21));  // every level of chapter 1
        // and its first frame, as a player gets it (the physics takes in the new bodies)
        host.frame();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

// The main menu: the biggest scene, every panel and both languages.
static void BM_MainMenuLoad(benchmark::State& state) {
    zubo::content::ContentLibrary lib(zubo::content::defaultContentRoot("/proc/self/exe"));
    lib.load();
    zubo::HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    for (auto _ : state) {
        bool ok = host.engine().loadSceneNow(0);
        host.frame();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_MainMenuLoad)->Unit(benchmark::kMicrosecond);

static void BM_ContentStart(benchmark::State& state) {
    for (auto _ : state) {
        zubo::content::ContentLibrary lib(zubo::content::defaultContentRoot("/proc/self/exe"));
        lib.load();
        benchmark::DoNotOptimize(lib.scenes().size());
    }
}
BENCHMARK(BM_ContentStart)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
