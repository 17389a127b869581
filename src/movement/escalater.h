// An escalator tile: a ray character that comes to rest on it is carried on
// in the escalator's direction `Delay` seconds later, sliding as after a swipe.
#pragma once

#include <cstdint>

#include "movement/ray_powered_move.h"
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class Escalater : public Component {
public:
    enum class Direction : int32_t { left = 0, right = 1, up = 2, down = 3 };

    Direction direction = Direction::left;  // content
    float Delay = 0;                        // content: seconds of game time

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

    void Move();

private:
    Routine Wait();
    void cancelPush();

    Ref<RayPoweredMove> Player;
    Ref<AnimationPlayer> anim;
    bool pending_ = false;  // one push at a time
    RoutineId wait_ = 0;
};

}  // namespace zubo
