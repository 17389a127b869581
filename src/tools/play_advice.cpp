#include "tools/play_advice.h"

namespace zubo::tools {

Advice adviseAt(const SolverLevel& L, const State& at, size_t maxStates) {
    Advice a;
    if (!L.unsupported.empty()) return a;
    const Solution line = solveFrom(L, at, maxStates);
    // A search that gave up proves nothing: only one that tried every
    // position says there is no way out.
    if (line.gaveUp) return a;
    a.known = true;
    a.wayOut = line.solved;
    if (!line.solved) return a;
    a.swipesToWin = int(line.swipes.size());
    if (!line.swipes.empty()) a.next = line.swipes.front();
    return a;
}

Advice adviseAfter(const SolverLevel& L, const std::vector<Swipe>& played, size_t maxStates) {
    if (!L.unsupported.empty()) return {};
    State s = startOf(L);
    for (Swipe w : played)
        // The game ends the attempt at a win or a loss, so no swipe follows one.
        if (isWon(L, s) || applySwipe(L, s, w) != Outcome::Moved) return {};
    return adviseAt(L, s, maxStates);
}

}  // namespace zubo::tools
