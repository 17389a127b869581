// The level report behind `zubo --report` (and the last part of `zubo
// --check`): for each level, what the solver's model measures of its play
// (a boss fight: its stored line's length), and how close its map is to
// every other level's. content/README.md
// explains each figure and the targets set for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

struct ReportOptions {
    uint32_t seed = 2026;
    int randomTrials = 2000;     // random lines per level played in the model
    size_t maxPositions = 300000;
    unsigned workers = 1;        // levels measured side by side
};

struct LevelFigures {
    int scene = -1;
    std::string file, name, model;
    // "solver" (the model's figures), "line" (a boss fight: only its stored line).
    std::string by;
    int width = 0, height = 0, characters = 0;
    std::vector<std::string> pieces;  // the kinds of piece on the map, sorted
    int par = -1;                      // -1: not found
    std::optional<uint64_t> shortestLines;
    std::optional<size_t> positions;  // all reachable
    bool allPositions = true;         // false: the search stopped at its limit
    std::optional<double> deadEnds;   // share of positions, 0..1
    std::optional<bool> greedyWins;   // within par + 2
    std::optional<double> randomWins; // share of random lines winning within 3 x par
    int randomTrials = 0;
    int nearestScene = -1;
    std::string nearestFile;
    int similarity = 0;               // percent
    // The piece this level is the first of in the chapters' plan (a kind of
    // `pieces`), or empty; and whether it needs it (no line of par + 2
    // swipes wins without it, see tools/piece_need.h).
    std::string introduces;
    std::optional<bool> needsPiece;
};

// The model's figures for one level (nearest level aside).
LevelFigures measureModel(const SolverLevel& level, const ReportOptions& options, uint32_t seed);

// Every level of the scene list.
std::vector<LevelFigures> reportLevels(const content::ContentLibrary& lib, const ReportOptions& options = {});

// A header and one line per level, and the same as JSON.
std::string reportTable(const std::vector<LevelFigures>& levels);
std::string reportLine(const LevelFigures& level);
std::string reportJson(const std::vector<LevelFigures>& levels);

// Each target for the regular levels (content/README.md), met or not, with
// the figures that decide it; the chapters are scenes 1-21, 22-42, 43-63,
// and a boss fight (its figures from its line alone) is not a regular level.
std::string reportTargets(const std::vector<LevelFigures>& levels);

}  // namespace zubo::tools
