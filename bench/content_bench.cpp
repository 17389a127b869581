// Level load: reading a compact level, expanding it with the frame, checking
// and building it in a headless engine (target: under 2 ms).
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
        bool ok = host.engine().loadSceneNow(1 + (i++ % 3));
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

static void BM_ContentStart(benchmark::State& state) {
    for (auto _ : state) {
        zubo::content::ContentLibrary lib(zubo::content::defaultContentRoot("/proc/self/exe"));
        lib.load();
        benchmark::DoNotOptimize(lib.scenes().size());
    }
}
BENCHMARK(BM_ContentStart)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
