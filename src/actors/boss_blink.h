// A boss picture that blinks at random whole-second intervals.
#pragma once

#include <cstdint>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class BossBlink : public Component {
public:
    int32_t minBlink = 0;  // content: shortest pause, seconds
    int32_t maxBlink = 0;  // content: every pause is shorter than this

    void start() override;

private:
    Routine BlinkAnimation();

    Ref<AnimationPlayer> anim;
};

}  // namespace zubo
