// `zubo --solve FILE`: what a level writer needs of one level file, from the
// solver's model: the par, how many lines of par swipes win, one of them,
// the positions and the dead ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

// A variant of the level to solve instead: its bugs' rounds and cannons'
// columns made safe, or no swipe taken in which a friend holds another back.
enum class SolveWithout { Nothing, Hazards, Holds };
bool solveWithoutFromName(const std::string& name, SolveWithout& out);  // "hazards", "holds"

struct LevelSolveFigures {
    std::string file;
    int par = -1;  // -1: it cannot be won
    uint64_t shortestLines = 0;
    std::vector<Swipe> line;  // one shortest line (the rule is in level_solve.cpp)
    std::vector<std::vector<Cell>> lineCells;  // by swipe of the line, the characters' cells after it
    size_t positions = 0;
    bool allPositions = true;  // false: more positions than the search may hold
    size_t deadEnds = 0;
};

// Throws a content::ContentError naming the file and what was wrong: a file
// that cannot be read, bad JSON, a fault of the level format, a piece the
// model does not know, or a level with no win. A variant with no win is an
// answer, not a fault: its par is -1.
LevelSolveFigures solveLevelFile(const content::ContentLibrary& lib, const std::string& path,
                                 SolveWithout without = SolveWithout::Nothing);

std::string solveJson(const LevelSolveFigures& figures);
std::string solveText(const LevelSolveFigures& figures);

}  // namespace zubo::tools
