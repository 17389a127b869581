// The level tools: the solver on every level its model covers, the report's
// model figures, and the in-game search, where a position is kept by forking
// the process that reached it rather than replaying its line from the start.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include "content/content_library.h"
#include "tools/game_search.h"
#include "tools/level_report.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"

namespace {

const zubo::content::ContentLibrary& library() {
    static zubo::content::ContentLibrary lib = [] {
        zubo::content::ContentLibrary l(zubo::content::defaultContentRoot("/proc/self/exe"));
        l.load();
        return l;
    }();
    return lib;
}

std::vector<zubo::tools::SolverLevel> covered() {
    std::vector<zubo::tools::SolverLevel> out;
    for (size_t i = 0; i < library().scenes().size(); ++i)
        if (library().scenes()[i].isLevel) {
            auto m = zubo::tools::modelOf(library().readLevelAt(int(i)));
            if (m.unsupported.empty()) out.push_back(m);
        }
    return out;
}

// The deepest level the model does not cover (and no boss fights).
int searchedLevel() {
    int best = -1, par = -1;
    for (size_t i = 0; i < library().scenes().size(); ++i)
        if (library().scenes()[i].isLevel) {
            auto doc = library().readLevelAt(int(i));
            if (!zubo::tools::modelOf(doc).unsupported.empty() && !zubo::tools::LevelRun(library(), int(i)).hasBoss() &&
                doc.par > par)
                best = int(i), par = doc.par;
        }
    return best;
}

}  // namespace

static void BM_SolveEveryCoveredLevel(benchmark::State& state) {
    const auto levels = covered();
    for (auto _ : state)
        for (auto& l : levels) benchmark::DoNotOptimize(zubo::tools::solve(l).swipes.size());
    state.SetLabel(std::to_string(levels.size()) + " levels");
}
BENCHMARK(BM_SolveEveryCoveredLevel)->Unit(benchmark::kMillisecond);

static void BM_ModelFiguresOfEveryCoveredLevel(benchmark::State& state) {
    const auto levels = covered();
    zubo::tools::ReportOptions o;
    for (auto _ : state)
        for (auto& l : levels) benchmark::DoNotOptimize(zubo::tools::measureModel(l, o, 1).par);
    state.SetLabel(std::to_string(levels.size()) + " levels, 2000 random lines each");
}
BENCHMARK(BM_ModelFiguresOfEveryCoveredLevel)->Unit(benchmark::kMillisecond);

static void BM_InGameSearch(benchmark::State& state) {
    const int index = searchedLevel();
    if (index < 0) return state.SkipWithError("no level for the in-game search");
    size_t positions = 0, par = 0;
    for (auto _ : state) {
        auto s = zubo::tools::searchInGame(library(), index);
        positions = s.statesSeen, par = s.swipes.size();
    }
    state.SetLabel("scene " + std::to_string(index) + ", par " + std::to_string(par) + ", " +
                   std::to_string(positions) + " positions");
}
BENCHMARK(BM_InGameSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

// One more position after a line of ten swipes: forked from the world that
// played them, or played again from the level's start.
static void BM_NextPositionForked(benchmark::State& state) {
    const int index = searchedLevel();
    zubo::tools::LevelRun run(library(), index);
    for (int k = 0; k < 10; ++k) run.swipe(k % 2 ? "left" : "right");
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            run.swipe("up");
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
}
BENCHMARK(BM_NextPositionForked)->Unit(benchmark::kMillisecond);

static void BM_NextPositionReplayed(benchmark::State& state) {
    const int index = searchedLevel();
    for (auto _ : state) {
        zubo::tools::LevelRun run(library(), index);
        for (int k = 0; k < 10; ++k) run.swipe(k % 2 ? "left" : "right");
        run.swipe("up");
    }
}
BENCHMARK(BM_NextPositionReplayed)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
