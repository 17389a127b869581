// The content checker behind `zubo --check`: every scene of the scene list
// read, validated and built in a headless engine, every regular level proven
// solvable in the par its file states by the solver's model (boss fights by
// their stored line alone), and every level's stored solution played in the
// real engine to a win, at several frame rates and start phases
// (checkPaces()), since a swipe's outcome must never depend on how the
// frames fall. Levels are checked side by side, one thread a core.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"

namespace zubo::tools {

// What the check found of one level, told as soon as the level is done.
struct LevelCheck {
    int scene = -1;
    std::string file;
    std::string by;  // "solver", or "line" for a boss fight
    int par = -1;    // proven (or the stored line's length)
    std::vector<std::string> problems;
    double seconds = 0;  // the level's own time, on its thread
};
std::string levelCheckLine(const LevelCheck& level);  // "scene 43 levels/...: par 3 by the solver, played: ok (0.41 s)"

struct CheckOptions {
    bool build = true;   // also build each scene headless and report its error lines
    bool solve = true;
    bool play = true;    // play each stored solution headless
    unsigned workers = 1;
    // Called once a level is done, from the thread that checked it, one call at a time.
    std::function<void(const LevelCheck&)> onLevel;
};

// Plays `swipes` on scene `index` in a fresh headless engine. Empty when the
// level is won (the next level opened); otherwise what happened.
std::string playToWin(const content::ContentLibrary& lib, int index, const std::vector<std::string>& swipes,
                      const PlayPace& pace = {});

// The paces the checker plays every stored solution at: 60, 144 and 30 frames
// a second and a jittery frame time, from different points between two
// physics steps, by swipes and by keys.
std::vector<PlayPace> checkPaces();

// One line per problem: "file: /json/path: what was wrong".
std::vector<std::string> checkContent(const content::ContentLibrary& lib, const CheckOptions& options = {});

}  // namespace zubo::tools
