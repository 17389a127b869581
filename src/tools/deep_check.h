// `zubo --check --deep`: the game's play graph and the model's, compared edge
// by edge. For every regular level whose model reaches at most
// `maxPositions` positions, every swipe from every position is played in the
// engine, the position reached by its shortest line from the level's start
// (the game cannot be copied), and the characters' cells (the lantern's too),
// the doors, the spent buttons, the broken ice, the lit bombs, the inverter,
// the coins taken and the win or loss must be the model's.
//
// Two kinds of swipe go uncompared: one the model does not follow (Unsound:
// the game plays it, the model does not say how), and one the model loses
// only to a bug's round or a cannon's column, which kill at every moment in
// the model and only at the wrong one in the game (a lucky moment may live).
//
// The walk is depth first over the model's shortest-line tree, so a position
// reached by a swipe is played on from without a replay; a large level's
// subtrees are jobs of their own, each with one engine reloaded per line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

struct DeepLevel {
    int scene = -1;
    std::string file;
    size_t positions = 0;   // the model's
    size_t compared = 0;    // swipes played in both and found alike
    size_t unfollowed = 0;  // swipes the model does not follow
    size_t lucky = 0;       // lost to a bug's round or a cannon's column in the model
    size_t played = 0;      // swipes played in the game, replays included
    std::string skipped;     // why the level was not compared, "" when it was
    std::string difference;  // the first difference found, "" when none
    double seconds = 0;      // the level's own time, over its jobs
};
// "scene 43 levels/...: 129 positions, 516 swipes alike (4 not followed, 2 lucky), 3,010 played (1.2 s)"
std::string deepCheckLine(const DeepLevel& level);

struct DeepOptions {
    unsigned workers = 1;
    size_t maxPositions = 20000;
    std::vector<int> scenes;  // empty: every regular level of the scene list
    // Called once a level is done, one call at a time.
    std::function<void(const DeepLevel&)> onLevel;
};

// The regular levels of the scene list (a boss fight has no goal for the model).
std::vector<int> regularLevels(const content::ContentLibrary& lib);

std::vector<DeepLevel> deepCheck(const content::ContentLibrary& lib, const DeepOptions& options);

// One level against `model`, which need not be the level's own (the suite
// plants a difference in it).
DeepLevel compareWithGame(const content::ContentLibrary& lib, int index, const SolverLevel& model,
                          const DeepOptions& options);

}  // namespace zubo::tools
