// Breadth-first search over swipes played in the game itself, for levels with
// pieces the movement model does not know (escalators, inverters, guns,
// walkers, bombs). Every line of swipes is played from the level's start in a
// headless game (LevelRun); a line that ends where a line no longer than it
// already ended (every world object in the same place and state, swipes
// turned around or not) is not followed further; the first line that wins has
// the fewest swipes. Every swipe takes the same game time, so lines of one
// length meet walkers and bullets at the same moments.
#pragma once

#include <cstddef>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

Solution searchInGame(const content::ContentLibrary& lib, int index, int maxSwipes = 8, size_t maxPlays = 6000);

}  // namespace zubo::tools
