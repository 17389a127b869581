// A pure model of the group move of ray levels, used to prove a level
// solvable and to find its par (fewest swipes) by breadth-first search.
//
// It follows the game's rules: the group is ordered front-most first; every
// clearance is measured before anyone moves; a mover stops in front of the
// nearest wall, one tile further back for each moving character it passes,
// or in front of a character that stands; a mover whose nearest thing is one
// tile away does not move at all. A mover that meets no wall leaves the
// field, and one that crosses a deadly cell dies: the solver never takes
// such a swipe. The level is won when every goal holds a character at rest.
#pragma once

#include <string>
#include <vector>

#include "content/level_format.h"

namespace zubo::tools {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
    bool operator<(const Cell& o) const { return y != o.y ? y < o.y : x < o.x; }
};

enum class Swipe { Right = 0, Left = 1, Up = 2, Down = 3 };
const char* swipeName(Swipe s);  // "right", "left", "up", "down"

struct SolverLevel {
    int width = 0, height = 0;
    std::vector<char> wall;    // width * height
    std::vector<char> deadly;  // width * height
    std::vector<Cell> movers;
    std::vector<Cell> goals;
    std::string unsupported;  // why the model cannot decide this level; empty: it can
    bool isWall(int x, int y) const;
    bool isDeadly(int x, int y) const;
};

// Roles from the legend: "wall", "player", "guy", "goal", "deadly"/"hole";
// other roles (coins, decoration) do not take part in the move.
SolverLevel modelOf(const content::LevelDoc& level);

// One swipe. Returns false when a character leaves the field or dies.
bool applySwipe(const SolverLevel& level, std::vector<Cell>& movers, Swipe s);
bool isWon(const SolverLevel& level, const std::vector<Cell>& movers);

struct Solution {
    bool solved = false;
    std::vector<Swipe> swipes;  // the shortest win
    size_t statesSeen = 0;
    std::string why;  // when not solved
};

Solution solve(const SolverLevel& level, size_t maxStates = 500000);

}  // namespace zubo::tools
