// The content checker behind `zubo --check`: every scene of the scene list
// read, validated and built in a headless engine, every level proven solvable
// in the par its file states (by the solver's model, or by a search played in
// the game for pieces the model does not know; boss fights aside), and every
// level's stored solution played in the real engine to a win, at several
// frame rates and start phases (checkPaces()), since a swipe's outcome must
// never depend on how the frames fall.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"

namespace zubo::tools {

struct CheckOptions {
    bool build = true;   // also build each scene headless and report its error lines
    bool solve = true;
    bool play = true;    // play each stored solution headless
    // When set, the in-game searches' results by scene, for the level report.
    std::map<int, Solution>* searches = nullptr;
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
