// The search over swipes played in the game itself, for levels with pieces
// the movement model does not know (escalators, guns, walkers, bombs). Two
// lines end alike only at the same game time with every world object in the
// same place and state and swipes turned the same way, since a gun's rhythm,
// a walker's pauses and a door about to move are not to be seen in the
// places; a line that ends where another already ended is not followed
// further, one that loses ends there, and one that moves no character is
// not followed (it only waits a second, which takes a player no swipe). The
// shortest winning line is found by a depth-first search under a bound that
// grows (`firstBound` if given, as the level's written par, or 4, 8, 16;
// then `maxSwipes`) and shrinks to each win found.
//
// Every position is kept by forking the process that reached it: a swipe is
// played once from the world it follows, never replayed from the level's
// start, so lines of 20 swipes are within reach (the browser cannot fork and
// does not search). Boss fights are not searched: their stored line is their
// proof.
#pragma once

#include <cstddef>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

Solution searchInGame(const content::ContentLibrary& lib, int index, int maxSwipes = 20, size_t maxPlays = 60000,
                      int firstBound = 0);

// Every position within `par` swipes of the start (a level's fewest), each
// followed `par` swipes further: a dead end is one from which none of those
// lines wins, as many swipes as the whole level needs. When the plays run
// out first, the dead ends are counted among the positions whose lines were
// all followed (`judged`), and the exploration is incomplete.
struct GamePositions {
    size_t positions = 0;
    size_t judged = 0;
    size_t deadEnds = 0;
    bool complete = true;
};
GamePositions exploreInGame(const content::ContentLibrary& lib, int index, int par, size_t maxPlays = 20000);

}  // namespace zubo::tools
