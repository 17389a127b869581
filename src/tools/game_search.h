// Breadth-first search over swipes played in the game itself, for levels with
// pieces the movement model does not know (escalators, inverters, guns,
// walkers, bombs). Every line of swipes is played from the level's start in a
// headless game (LevelRun); a line that ends where another already ended is not
// followed further; the first line that wins has the fewest swipes. Two lines
// end alike only at the same game time with every world object in the same
// place and state and swipes turned the same way, since a gun's rhythm, a
// walker's pauses and a door about to move are not to be seen in the places.
// Boss fights are not searched: their stored line is their proof.
#pragma once

#include <cstddef>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

Solution searchInGame(const content::ContentLibrary& lib, int index, int maxSwipes = 8, size_t maxPlays = 6000);

}  // namespace zubo::tools
