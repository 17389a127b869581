// What the model tells a player at rest: whether a win can still be reached
// from where the characters stand, and the next swipe of a shortest line
// from there (the hint on the board). The position is the model's state
// after the swipes played since the level (re)started; the model-against-
// game test keeps it equal to what the board shows.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/level_solver.h"

namespace zubo::tools {

struct Advice {
    // False when the model cannot follow the swipes (it does not model the
    // level, a swipe it does not take, or the search ran out): say nothing.
    bool known = false;
    bool wayOut = true;      // a win is still reachable
    int swipesToWin = -1;    // fewest swipes from here, when there is a way out
    Swipe next = Swipe::Right;  // the first of them
};

// From a position of the model.
Advice adviseAt(const SolverLevel& level, const State& at, size_t maxStates = 200000);
// After the swipes played since the level (re)started.
Advice adviseAfter(const SolverLevel& level, const std::vector<Swipe>& played, size_t maxStates = 200000);

}  // namespace zubo::tools
