// A pure model of the group move of ray and grid levels, used to prove a
// level solvable and to find its par (fewest swipes) by breadth-first search.
//
// Ray levels: the group is ordered front-most first; every clearance is
// measured before anyone moves; a mover stops in front of the nearest wall,
// one tile further back for each moving character it passes, or in front of
// a character that stands; a mover whose nearest thing is one tile away does
// not move at all, and neither does one whose ray (`rayReach` tiles) meets
// no wall and no standing character. Once a player has left an inverter,
// every later swipe moves the group the other way, exactly as a swipe that
// way would (ordered and cleared for the way it moves). An ice block is a
// wall until a player moving its way comes within a tile of it (its touch
// area reaches the eight cells around).
//
// Grid levels: the floor is every cell that is neither wall nor hole. Front-
// most first, a player whose next cell holds a player (as placed before the
// swipe) stays; any other slides over free floor up to the edge, a hole or a
// filled cell (a player already resolved, a closed door, an ice block). An
// ice block breaks when a player slides up to it in its own direction.
//
// Both: every destination is fixed when the swipe starts. A mover that
// crosses a deadly cell dies. A bomb sleeps until the lantern (a "guys"
// character) crosses it, and from then on kills any player that crosses it;
// a player crossing one the lantern lights in the same swipe is a swipe
// whose outcome hangs on the frame, and the solver does not take it. Buttons (once, any character) and switches
// (every time, players only) flip their doors as a mover enters them, in the
// order of the glides (all start together: grid glides at one speed, ray
// glides eased over their length), so a door may close behind a slider. A
// door that none of them lists never blocks. In a ray level a door told to
// close while a character rests on its cell, or glides across it or onto it,
// stays open until the cell is free, then shuts: a state whose door is shut
// with a character on its cell holds the door open for as long as the
// character stays. On the grid a door that shuts while a character glides
// across it is a swipe the game plays oddly (the character passes through a
// shut door): no level may lean on it, and the solver does not take it; one
// that shuts on a character at rest waits until it leaves, as the game does.
// The level is won when every goal holds a character at rest.
//
// Ray escalators: a mover's ray stops at an escalator and the mover rests on
// its centre, one tile further back for each moving character it passed on
// the way in, so two never rest on one tile; a mover right next to one does
// not move. Once every glide of the swipe has ended, each character at rest
// on an escalator is carried on alone the escalator's way (the others
// standing), in the order they came to rest, until none moves; a ride that
// never ends is a swipe the solver does not take. A bug's round and a
// cannon's column are deadly cells at every moment. Coins change nothing but
// the count: a swipe tells which it takes, and a position does not hold them.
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

// How far the characters' rays see (their RayLenght in prefabs/game.json).
constexpr int kRayReach = 30;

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

struct Escalator {
    Cell cell;
    Swipe carries = Swipe::Right;
};

struct SolverLevel {
    bool grid = false;
    int width = 0, height = 0;
    int rayReach = kRayReach;
    std::vector<char> wall;    // width * height
    std::vector<char> deadly;  // width * height
    std::vector<char> hole;    // width * height; the grid has no floor there
    std::vector<Cell> movers;
    std::vector<char> guy;     // by mover: a "guys" character (buttons, not switches or inverters)
    std::vector<Cell> goals;
    std::vector<Door> doors;
    std::vector<Trigger> triggers;
    std::vector<Ice> ices;
    std::vector<Cell> inverters;
    std::vector<Cell> bombs;
    std::vector<Escalator> escalators;
    std::vector<Cell> coins;
    // Cells deadly only by a moving piece (a bug's round, a cannon's column);
    // they are in `deadly` too.
    std::vector<Cell> hazards;
    std::string unsupported;  // why the model cannot decide this level; empty: it can
    bool isWall(int x, int y) const;
    bool isDeadly(int x, int y) const;
    bool isFloor(int x, int y) const;  // a grid cell a player may enter, doors and ice aside
};

// Everything a swipe can change. Bits: door i open, trigger i spent, ice i broken, bomb i lit.
struct State {
    std::vector<Cell> movers;
    uint64_t doorsOpen = 0;
    uint64_t spent = 0;
    uint64_t broken = 0;
    uint64_t lit = 0;
    bool inverse = false;
    bool operator==(const State&) const = default;
};

// Roles from the legend: "wall", "player", "guy", "goal", "deadly", "hole",
// "door" (closed), "open door", "button", "switch", "ice right|left|up|down",
// "inverter", "bomb", "escalator" (carrying the way of its Escalater's `direction`),
// "coin", "walker" (its round: the segments between its LadyBugScript's
// `Places`, found among the extras), "gun" (a wall firing down its column
// to the first "Eater"); other roles (floor, decoration) do not take part in
// the move.
SolverLevel modelOf(const content::LevelDoc& level);
// The same level with its bugs' rounds and cannons' columns made safe.
SolverLevel withoutHazards(SolverLevel level);
State startOf(const SolverLevel& level);

enum class Outcome {
    Moved,    // the state is the one after the swipe
    Lost,     // a character died; the state is left as it was
    Unsound,  // a grid door shuts across a glide, a bomb is lit and crossed in one swipe, an
              // escalator ride never ends (see above); the state is left as it was
};
Outcome applySwipe(const SolverLevel& level, State& state, Swipe s);
// The same, and the coins (indices into `level.coins`) the swipe's players
// take, each once, in no order.
Outcome applySwipe(const SolverLevel& level, State& state, Swipe s, std::vector<int>& coinsTaken);
bool isWon(const SolverLevel& level, const State& state);

// A state with the characters in order, where they are alike (the goals take
// any character), so that positions that differ only by who is where meet.
State canonical(const SolverLevel& level, State s);

struct Solution {
    bool solved = false;
    std::vector<Swipe> swipes;  // the shortest win
    size_t statesSeen = 0;
    std::string why;  // when not solved
    bool gaveUp = false;  // not solved because the search hit its limit, not because no line wins
};

Solution solve(const SolverLevel& level, size_t maxStates = 500000);
// The same from a position reached in play.
Solution solveFrom(const SolverLevel& level, const State& start, size_t maxStates = 500000);

// Plays `swipes` in the model from the start; true when they win it.
bool wins(const SolverLevel& level, const std::vector<Swipe>& swipes);

// Ray levels: cells a character can reach (through anything but walls) from
// which a ray in some direction meets no wall within `rayReach` tiles, the
// map's edge counting as open. Empty for grid levels.
std::vector<Cell> openRuns(const SolverLevel& level);

}  // namespace zubo::tools
