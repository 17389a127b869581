// A level played headless for the edge-by-edge comparison with the model:
// one engine, the level loaded again for every line, each swipe an arrow key
// played until everything is at rest (no glide, no grid request, no goal
// still confirming, no escalator left to carry anyone) or the attempt ends.
// One frame is one physics step, so the same line always swipes at the same
// steps and reaches the same game state (creatures and guns included).
#pragma once

#include <cstdint>
#include <vector>

#include "content/content_library.h"
#include "core/level_attempt.h"
#include "hosts/headless/headless_host.h"
#include "platform/ref.h"
#include "tools/device_simulators.h"
#include "tools/level_solver.h"

namespace zubo {
class LevelEnder;
class LevelUndo;
class RaycastManager;
namespace Grid {
class GridManager;
}
}  // namespace zubo

namespace zubo::tools {

class ExactRun {
public:
    // `model` names the cells the game is read at; it must outlive the run.
    ExactRun(const content::ContentLibrary& lib, int index, const SolverLevel& model);
    // Loads the level again from its start; false when it cannot be built.
    bool restart();
    // Plays `swipes` from the start, to rest after each.
    bool replay(const std::vector<Swipe>& swipes);
    void swipe(Swipe s);
    // More steps, up to `seconds` of game time, until the attempt ends.
    void awaitOutcome(double seconds);
    AttemptOutcome outcome() const;
    // The characters, doors, spent buttons, broken ice, lit bombs and the
    // inverter, in the model's terms (its order of characters, its doors by
    // their cells; a door no trigger lists never blocks).
    State seen();
    // By index into the model's coins: those the level started with that were taken since.
    uint64_t coinsTaken();
    // Fewer characters (the lantern among them) than the level started with.
    bool characterGone();
    size_t swipesPlayed() const { return swipes_; }

    HeadlessHost host;

private:
    void step();
    bool atRest() const;
    bool onEscalator();  // a character stands on one
    size_t characters();
    uint64_t coinsStanding();

    int index_;
    const SolverLevel& L_;
    DeviceSimulators device_;
    int restSteps_ = 1;  // consecutive still steps that make a rest on an escalator
    std::vector<Cell> escalators_;
    size_t characters_ = 0;
    uint64_t coinsAtStart_ = 0;
    size_t swipes_ = 0;
    Ref<LevelUndo> undo_;
    std::vector<Ref<RaycastManager>> directors_;
    std::vector<Ref<Grid::GridManager>> grids_;
    std::vector<Ref<LevelEnder>> goals_;
};

}  // namespace zubo::tools
