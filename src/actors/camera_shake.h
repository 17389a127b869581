// Shakes its object by jittering its local position around where it started.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace zubo {

class CameraShake : public Component {
public:
    float shakeDuration = 0;     // remaining shake; 0 is still
    float shakeMagnitude = 0.7f;
    float dampingSpeed = 1;

    void start() override;
    void update() override;

    // Stops every shake of the running scene at once (the result pop-up).
    static void StopAll(Engine& engine);

private:
    Vec3 initialPosition;
};

}  // namespace zubo
