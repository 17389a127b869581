// Undo in a regular level: every swipe since the level (re)started is
// recorded with the physics step it was taken at, and a step back loads the
// level again and replays all but the last swipe, each at its own step, in
// frames run ahead inside one host frame. Play is exact, so this rebuilds the
// engine's own state at rest (creatures and guns included, which move in game
// time) rather than a model's guess of it. The clock never goes back, coins
// taken in the undone swipe are given back, and a boss fight has no undo.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class LevelUndo : public Component {
public:
    // One swipe: the arrow key that plays it and the physics step it was
    // taken at, counted from the level's load.
    struct Swipe {
        Key key = Key::Right;
        int64_t step = 0;
        int way = 0;  // as swiped, before any inversion: 0 right, 1 left, 2 up, 3 down
    };

    Ref<Button> undoButton;  // content: dimmed while there is nothing to undo

    // The button and the keys Z, Backspace and the gamepad's X.
    void Undo();
    // At rest, unfrozen, undecided, not a boss fight, and swiped at least once.
    bool canUndo() const;
    const std::vector<Swipe>& swipes() const { return swipes_; }
    bool replaying() const { return replaying_; }
    // No character moves and no group move waits.
    bool atRest() const;

    void awake() override;
    void start() override;
    void update() override;

private:
    // Handed from the level to its reload (kept across the load).
    class Plan;

    void listen();
    void record(Key key, int way);
    void replayFrame();
    void endReplay();
    int64_t step() const;

    std::vector<Swipe> swipes_;
    int64_t loadStep_ = 0;
    bool boss_ = false;
    bool replaying_ = false;
    std::vector<Swipe> replay_;
    size_t next_ = 0;
    int64_t until_ = 0;
    int32_t timeLeft_ = 0;
};

}  // namespace zubo
