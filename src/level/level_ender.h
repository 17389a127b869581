// Watches one pairing of a character with its goal: a collider tagged
// "lvlEnder" inside this trigger area. A pairing that holds for the whole
// confirmation delay (game time) wins a one-character level, or asks the
// level's fewBluesLevels whether every pairing holds.
#pragma once

#include <cstdint>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class fewBluesLevels;
class PopUpScript;

class LevelEnder : public Component {
public:
    bool InLevelEnder = false;
    // Content: how many characters the level has (exactly one is expected).
    bool OneTarget = false;
    bool TwoTargets = false;
    bool ThreeTargets = false;
    bool FourTargets = false;
    bool FiveTargets = false;

    // The pairing has held for its whole confirmation delay since it was made:
    // a character only sliding over its goal never counts towards a win.
    bool held() const { return held_; }

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Routine OnePlayer();
    Routine TwoPlayer();
    Routine ThreePlayer();
    Routine FourPlayer();
    Routine FivePlayer();
    Routine Confirm(float delay, int characters);
    void confirmed(int characters);
    void check(int characters);

    Ref<fewBluesLevels> fewblueslevel;
    Ref<PopUpScript> popUp;
    // Raised at every exit, so a check whose delay saw the pairing broken
    // (even if it was made again since) never counts.
    uint64_t exits_ = 0;
    bool held_ = false;
    bool reportedManager_ = false;
    bool reportedPopUp_ = false;
};

}  // namespace zubo
