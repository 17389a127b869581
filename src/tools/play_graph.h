// Every position a level's model can reach from its start, with the swipes
// between them: what the level report measures and the generator compares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/level_solver.h"

namespace zubo::tools {

struct PlayGraph {
    static constexpr int kLost = -1;     // the swipe kills a character
    static constexpr int kUnsound = -2;  // the solver does not take the swipe
    static constexpr int kOver = -3;     // the position is won: play has ended

    std::vector<State> states;            // [0] is the start
    std::vector<std::array<int, 4>> next; // by swipe: a position, or one of the above
    std::vector<char> won;
    bool complete = true;                 // false: more positions than the search may hold

    // Fewest swipes from each position to a win; -1 where none is reachable.
    std::vector<int> toWin() const;
    int par() const;                       // -1 when the start cannot be won
    // Distinct lines of `par` swipes that win (capped at UINT64_MAX).
    uint64_t shortestLines() const;
    size_t deadEnds() const;               // positions not won from which no win is reachable
};

// A swipe the search must not take, given the position before and after it.
using RefusedSwipe = std::function<bool(const State& before, Swipe, const State& after)>;

// Refused swipes lead nowhere (`kUnsound`), as a swipe the solver does not take.
PlayGraph explore(const SolverLevel& level, size_t maxStates = 300000, const RefusedSwipe& refused = {});

// The smallest total of tile steps (ignoring walls) that would bring a
// character onto every goal, each goal its own character.
int distanceToGoals(const SolverLevel& level, const State& state);

}  // namespace zubo::tools
