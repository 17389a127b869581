// An obstacle that shakes an object and vibrates the device when a player
// runs into it in its direction.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class ShakeScript : public Component {
public:
    enum class Direction { right = 0, left = 1, up = 2, down = 3 };

    Direction direction = Direction::right;  // content
    Ref<SceneObject> ToBeShaked;             // content
    float shakeTime = 0.1f;

    void onTriggerEnter(Collider& other) override;
    Routine VibrateControl();

private:
    std::string statusCheck;
};

}  // namespace zubo
