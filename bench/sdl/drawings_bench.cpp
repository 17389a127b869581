// What the drawings cost, with the software renderer of screenshots at the
// default window's 540 x 960 pixels:
//  - RasteriseBackdrop: one backdrop rasterised to cover the view (720 x 960);
//  - FirstFrame/N: a scene's first frame with nothing rasterised yet (every
//    drawing it shows rasterised, then drawn), N its build index;
//  - NextFrame/N: the frames after it (the textures kept, only drawn).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "hosts/sdl/draw.h"
#include "hosts/sdl/drawings.h"

namespace {

const std::string& root() {
    static const std::string r = zubo::content::defaultContentRoot("/proc/self/exe");
    return r;
}

struct Screen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Screen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

struct Game {
    zubo::content::ContentLibrary lib{root()};
    zubo::HeadlessHost host;
    explicit Game(int scene) {
        lib.load();
        host.engine().setSceneList(lib.sceneEntries());
        host.engine().loadSceneNow(scene);
        host.frames(3);
    }
};

}  // namespace

static void BM_RasteriseBackdrop(benchmark::State& state) {
    for (auto _ : state) {
        zubo::sdl::Drawings art(root() + "/art");
        benchmark::DoNotOptimize(art.texture(nullptr, "meadow", "backdrop", 720, 960));
    }
}
BENCHMARK(BM_RasteriseBackdrop)->Unit(benchmark::kMillisecond);

static void BM_FirstFrame(benchmark::State& state) {
    Game game(int(state.range(0)));
    Screen screen;
    zubo::sdl::TextShaper text;
    for (auto _ : state) {
        zubo::sdl::Drawings art(root() + "/art");
        zubo::sdl::SceneDrawer drawer(screen.renderer, text, &art);
        drawer.draw(game.host.engine(), {0, 0, 540, 960});
        state.counters["drawings"] = art.rasterised();
    }
}
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(5)->Arg(30)->Arg(63)->Unit(benchmark::kMillisecond);

static void BM_NextFrame(benchmark::State& state) {
    Game game(int(state.range(0)));
    Screen screen;
    zubo::sdl::TextShaper text;
    zubo::sdl::Drawings art(root() + "/art");
    zubo::sdl::SceneDrawer drawer(screen.renderer, text, &art);
    drawer.draw(game.host.engine(), {0, 0, 540, 960});
    for (auto _ : state) drawer.draw(game.host.engine(), {0, 0, 540, 960});
}
BENCHMARK(BM_NextFrame)->Arg(0)->Arg(5)->Arg(30)->Arg(63)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
