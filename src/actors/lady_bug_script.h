// A ladybug walking for ever along a closed list of places, stopping at each.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class LadyBugScript : public Component {
public:
    std::vector<Ref<SceneObject>> Places;  // content
    std::vector<float> stopTime;           // content: seconds at each place
    float speed = 0;                       // content: units per second

    void onEnable() override;
    void start() override;
    void lateUpdate() override;

private:
    void MovementCheck();
    Routine MoveLadyBug();
    void findAnimator();

    Ref<AnimationPlayer> anim;
    Vec2 oldPos;
};

}  // namespace zubo
