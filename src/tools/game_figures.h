// A greedy player and random swipers in the game itself, for the report's
// levels with pieces the solver's model does not know. Each line is played
// from the level's start, a second between swipes, as the in-game search does.
#pragma once

#include <cstdint>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

// Always the swipe after which the characters stand nearest the goals (see
// distanceToGoals), never one that loses or moves no character: true when
// that wins within `maxSwipes`.
bool greedyWinsInGame(const content::ContentLibrary& lib, int index, const SolverLevel& level, int maxSwipes);

// The share of `trials` lines of up to `maxSwipes` random swipes (seeded)
// that win; a loss ends a line.
double randomWinsInGame(const content::ContentLibrary& lib, int index, int maxSwipes, int trials, uint32_t seed);

}  // namespace zubo::tools
