// The model of each level of the scene list, for the game's components that
// advise a player (the "no way out" line and the hint on the board). The
// host provides it as a service beside the content; without it the advice
// stays silent.
#pragma once

#include <map>
#include <optional>

#include "content/content_library.h"
#include "tools/level_solver.h"

namespace zubo::tools {

class LevelRules {
public:
    explicit LevelRules(const content::ContentLibrary& lib) : lib_(lib) {}

    // The level's model, read the first time it is asked for; null for a
    // scene that is no level, cannot be read or is beyond the model.
    const SolverLevel* of(int index);

private:
    const content::ContentLibrary& lib_;
    std::map<int, std::optional<SolverLevel>> models_;
};

}  // namespace zubo::tools
