// The designers' generator behind `zubo --generate`: random maps of a given
// model and size, each proven by the solver and then worked on piece by
// piece (a wall moved, a piece added or taken away, a character or goal
// moved), keeping a piece only when it lengthens the shortest solution or
// adds dead ends. Maps that meet the targets are written as level files
// (with their par, a shortest line, star numbers and their report line) for
// a designer to pick from, edit and name; they are raw material, not levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "tools/level_report.h"

namespace zubo::tools {

struct GeneratorOptions {
    std::string model = "grid";        // "ray" or "grid"
    int width = 8, height = 7;         // with the outer walls
    int characters = 1;                // 1 to 3
    std::vector<std::string> pieces;   // spikes, holes (grid), ice, switches, buttons, inverter (ray)
    uint32_t seed = 1;
    int count = 3;                     // levels to write
    int tries = 60;                    // maps started from scratch, at most
    int steps = 400;                   // changes tried on each map
    // Targets a written level meets.
    int minPar = 6;
    int maxPar = 20;                   // the search never keeps a longer map
    size_t minPositions = 0;
    double maxRandomWins = 1.0;        // share, 0..1
    bool greedyFails = false;
    double minDeadEnds = 0.0;          // share, 0..1
    std::string out = "generated";     // the folder the level files go to
};

// Reads the words after `zubo --generate` ("model=grid", "size=8x7",
// "pieces=ice,switches", "min-par=8", ...). False with `error` set on a
// word it does not know or a value out of range.
bool parseGeneratorWords(const std::vector<std::string>& words, GeneratorOptions& options, std::string& error);
std::string generatorWordsHelp();

struct GeneratedLevel {
    std::string file;  // where it was written
    LevelFigures figures;
    std::string reportLine;
};

// Writes up to `options.count` level files; `lib` supplies the prefabs the
// files use and the built-in levels the nearest map is measured against.
// Throws std::runtime_error when the folder cannot be written.
std::vector<GeneratedLevel> generateLevels(const content::ContentLibrary& lib, const GeneratorOptions& options);

}  // namespace zubo::tools
