// A camera gliding towards a target, kept inside a rectangle around the origin.
#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class CameraMovement : public Component {
public:
    Ref<SceneObject> target;  // content
    float x = 0;              // content: half width of the rectangle
    float y = 0;              // content: half height
    float speed = 0;          // content: share of the distance per second

    void fixedUpdate() override;
    void update() override;
};

}  // namespace zubo
