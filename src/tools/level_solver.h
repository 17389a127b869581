// A pure model of the group move of ray and grid levels, used to prove a
// level solvable and to find its par (fewest swipes) by breadth-first search.
//
// Ray levels: the group is ordered front-most first; every clearance is
// measured before anyone moves; a mover stops in front of the nearest wall,
// one tile further back for each moving character it passes, or in front of
// a character that stands; a mover whose nearest thing is one tile away does
// not move at all. A mover that meets no wall leaves the field.
//
// Grid levels: the floor is every cell that is neither wall nor hole. Front-
// most first, a player whose next cell holds a player (as placed before the
// swipe) stays; any other slides over free floor up to the edge, a hole or a
// filled cell (a player already resolved, a closed door, an ice block).
//
// Both: a mover that crosses a deadly cell dies, and the solver never takes
// such a swipe. Buttons (once) and switches (every time) flip their doors as
// a mover crosses them; a closed door is a wall (a door that none of them
// lists never is: nothing fills its cell). An ice block breaks when a
// player slides up to it in its own direction. A swipe that would leave a
// character on, or carry it through, a door that ends closed is not taken
// either: the game makes such a door wait, and no level should lean on it.
// The level is won when every goal holds a character at rest.
#pragma once

#include <cstdint>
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
bool swipeFromName(const std::string& name, Swipe& out);

struct Door {
    Cell cell;
    bool openAtStart = false;
};

// A button or a switch and the doors (indices into `doors`) it flips.
struct Trigger {
    Cell cell;
    bool once = false;  // a button: its first contact only
    std::vector<int> doors;
};

struct Ice {
    Cell cell;
    Swipe breaksMoving = Swipe::Right;
};

struct SolverLevel {
    bool grid = false;
    int width = 0, height = 0;
    std::vector<char> wall;    // width * height
    std::vector<char> deadly;  // width * height
    std::vector<char> hole;    // width * height; the grid has no floor there
    std::vector<Cell> movers;
    std::vector<Cell> goals;
    std::vector<Door> doors;
    std::vector<Trigger> triggers;
    std::vector<Ice> ices;
    std::string unsupported;  // why the model cannot decide this level; empty: it can
    bool isWall(int x, int y) const;
    bool isDeadly(int x, int y) const;
    bool isFloor(int x, int y) const;  // a grid cell a player may enter, doors and ice aside
};

// Everything a swipe can change. Bits: door i open, trigger i spent, ice i broken.
struct State {
    std::vector<Cell> movers;
    uint64_t doorsOpen = 0;
    uint64_t spent = 0;
    uint64_t broken = 0;
};

// Roles from the legend: "wall", "player", "guy", "goal", "deadly", "hole",
// "door" (closed), "open door", "button", "switch", "ice right|left|up|down";
// other roles (coins, floor, decoration) do not take part in the move.
SolverLevel modelOf(const content::LevelDoc& level);
State startOf(const SolverLevel& level);

// One swipe. Returns false when the solver may not take it (a character
// leaves the field, dies, or meets a door that closes on it).
bool applySwipe(const SolverLevel& level, State& state, Swipe s);
bool isWon(const SolverLevel& level, const State& state);

struct Solution {
    bool solved = false;
    std::vector<Swipe> swipes;  // the shortest win
    size_t statesSeen = 0;
    std::string why;  // when not solved
};

Solution solve(const SolverLevel& level, size_t maxStates = 500000);

// Plays `swipes` in the model from the start; true when they win it.
bool wins(const SolverLevel& level, const std::vector<Swipe>& swipes);

}  // namespace zubo::tools
