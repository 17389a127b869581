// The level tools: the solver on every level, the report's model figures, and
// solving the largest level alone.
#include <benchmark/benchmark.h>

#include "content/content_library.h"
#include "tools/level_report.h"
#include "tools/level_solver.h"

#include <string>

namespace {

// The content is loaded on the first call and kept for the rest of the process, so the benchmarks
// here share one library and pay for the load once, in their untimed setup.
const zubo::content::ContentLibrary& library() {
    static zubo::content::ContentLibrary lib = [] {
        zubo::content::ContentLibrary l(zubo::content::defaultContentRoot("/proc/self/exe"));
        l.load();
        return l;
    }();
    return lib;
}

// Scenes that aren't levels are skipped, and so are levels whose model lists anything unsupported,
// so the count in the labels can be lower than the number of levels.
std::vector<zubo::tools::SolverLevel> covered() {
    std::vector<zubo::tools::SolverLevel> out;
    for (size_t i = 0; i < library().scenes().size(); ++i)
        if (library().scenes()[i].isLevel) {
            // The argument is the index into scenes(), menu scenes included, not a level number.
            auto m = zubo::tools::modelOf(library().readLevelAt(int(i)));
            if (m.unsupported.empty()) out.push_back(m);
        }
    return out;
}

// The level with the most positions, and its model.
zubo::tools::SolverLevel largest(std::string& name) {
    zubo::tools::SolverLevel best;
    size_t most = 0;
    for (size_t i = 0; i < library().scenes().size(); ++i)
        if (library().scenes()[i].isLevel) {
            auto m = zubo::tools::modelOf(library().readLevelAt(int(i)));
            if (!m.unsupported.empty()) continue;
            const size_t n = zubo::tools::solve(m).statesSeen;
            // The strict comparison keeps the earlier level on a tie: with counts 50, 80, 80 the
            // second one stays.
            if (n > most) most = n, best = m, name = "scene " + std::to_string(i);
        }
    return best;
}

}  // namespace

static void BM_SolveEveryLevel(benchmark::State& state) {
    // Models are built before the loop, so an iteration times only one solver pass over them all.
    const auto levels = covered();
    for (auto _ : state)
        for (auto& l : levels) benchmark::DoNotOptimize(zubo::tools::solve(l).swipes.size());
    state.SetLabel(std::to_string(levels.size()) + " levels");
}
BENCHMARK(BM_SolveEveryLevel)->Unit(benchmark::kMillisecond);

static void BM_ModelFiguresOfEveryLevel(benchmark::State& state) {
    const auto levels = covered();
    zubo::tools::ReportOptions o;
    for (auto _ : state)
        for (auto& l : levels) benchmark::DoNotOptimize(zubo::tools::measureModel(l, o, 1).par);
    // The 2000 is fixed text, not read from the options, so changing them means changing this too.
    state.SetLabel(std::to_string(levels.size()) + " levels, 2000 random lines each");
}
BENCHMARK(BM_ModelFiguresOfEveryLevel)->Unit(benchmark::kMillisecond);

// Solving one large level: every position it reaches before its win, by breadth first.
static void BM_SolveTheLargestLevel(benchmark::State& state) {
    std::string name;
    // This solves every covered level once to choose one, before timing starts.
    const auto level = largest(name);
    size_t positions = 0, par = 0;
    for (auto _ : state) {
        auto s = zubo::tools::solve(level);
        positions = s.statesSeen, par = s.swipes.size();
    }
    state.SetLabel(name + ", par " + std::to_string(par) + ", " + std::to_string(positions) + " positions");
}
BENCHMARK(BM_SolveTheLargestLevel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
