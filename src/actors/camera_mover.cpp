#include "actors/camera_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace zubo {

namespace {
// One correction: `error` is how far the camera is from where it should be
// along one axis; the step never overshoots, and a small error is left alone.
float correction(float error, float step, float band) {
    if (std::abs(error) <= band) return 0;
    return error > 0 ? std::min(step, error) : -std::min(step, -error);
}
}  // namespace

void CameraMover::update() {
    if (!Controller) return;
    const float s = CameraSpeed * time().deltaTime;
    const float band = std::max(0.0f, deadBand);
    Transform& cam = transform();
    // Horizontal: the controller should stand Width to the camera's right;
    // the step is taken in the camera's own frame.
    const float dx = correction(Controller->transform().position().x - cam.position().x - float(Width), s, band);
    if (dx != 0) {
        const Vec2 own = rotate({dx, 0}, cam.rotation());
        cam.translate({own.x, own.y, 0});
    }
    // Vertical: the camera should stand Height above the controller.
    const float dy = correction(cam.position().y - Controller->transform().position().y - Height, s, band);
    if (dy != 0) cam.translate({0, -dy, 0});
}

}  // namespace zubo

using zubo::CameraMover;
ZUBO_COMPONENT(CameraMover,
               reg.field("Controller", &CameraMover::Controller);
               reg.field("CameraSpeed", &CameraMover::CameraSpeed).range(0, 10000);
               reg.field("Height", &CameraMover::Height).range(0, 1000000);
               reg.field("Width", &CameraMover::Width).range(0, 1000000);
               reg.field("deadBand", &CameraMover::deadBand).range(0, 1000000))
