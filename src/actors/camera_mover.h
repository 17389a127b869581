// A camera keeping a controller object at a fixed offset.
#pragma once

#include <cstdint>

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class CameraMover : public Component {
public:
    Ref<SceneObject> Controller;  // content, may be empty
    float CameraSpeed = 0;        // content: units per second
    float Height = 16;            // camera above the controller
    int32_t Width = 16;           // controller to the right of the camera
    // Within this distance of the wanted offset the camera rests, rather than
    // stepping back and forth every frame.
    float deadBand = 0.05f;

    void update() override;
};

}  // namespace zubo
