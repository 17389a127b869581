/*
 * Plays a level in fresh game runs to see how two simple players fare, one choosing by distance
 * and one swiping at random. The greedy player cannot take a swipe back, so it rebuilds the run
 * and replays its chosen line for each way it tries.
 */
#include "tools/game_figures.h"

#include <climits>
#include <random>
#include <vector>

#include "tools/level_run.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

State stateOf(LevelRun& run) {
    State s;
    for (auto [x, y] : run.characterCells()) s.movers.push_back({x, y});
    return s;
}

}  // namespace

bool greedyWinsInGame(const content::ContentLibrary& lib, int index, const SolverLevel& level, int maxSwipes) {
    std::vector<Swipe> line;
    for (int step = 0; step < maxSwipes; ++step) {
        int best = INT_MAX, bestWay = -1;
        for (int d = 0; d < 4; ++d) {
            LevelRun run(lib, index);
            if (!run.loaded()) return false;
            for (Swipe s : line) run.swipe(swipeName(s));
            const std::vector<std::pair<int, int>> before = run.characterCells();
            run.swipe(swipeName(Swipe(d)));
            if (run.won()) return true;
            if (run.lost() || run.characterCells() == before) continue;
            const int cost = distanceToGoals(level, stateOf(run));
            // On equal cost the lower-numbered way stays chosen, so the line is repeatable.
            if (cost < best) best = cost, bestWay = d;
        }
        // Each way lost or left everyone in place, so the line is stuck.
        if (bestWay < 0) return false;
        line.push_back(Swipe(bestWay));
    }
    return false;
}

double randomWinsInGame(const content::ContentLibrary& lib, int index, int maxSwipes, int trials, uint32_t seed) {
    if (trials <= 0) return 0;
    // One generator serves all trials, so their swipes differ while the seed fixes the whole
    // sequence.
    std::mt19937 rng(seed);
    int wins = 0;
    for (int t = 0; t < trials; ++t) {
        LevelRun run(lib, index);
        if (!run.loaded()) return 0;
        for (int k = 0; k < maxSwipes && !run.won() && !run.lost(); ++k) run.swipe(swipeName(Swipe(rng() % 4)));
        wins += run.won();
    }
    return double(wins) / trials;
}

}  // namespace zubo::tools
