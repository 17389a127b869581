// A spider walking for ever along a closed list of places; no animation.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class SpiderScript : public Component {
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

    Vec2 oldPos;
};

}  // namespace zubo
