// A pupil drifting towards a target inside a small square around its socket.
#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class EyeMovement : public Component {
public:
    Ref<SceneObject> target;      // content
    float eyeBound = 0;           // content: half the side of the square, local units
    float eyeMovementSpeed = 0;   // content: local units per second

    void fixedUpdate() override;
};

}  // namespace zubo
