/*
 * Glides a camera towards its target in fixedUpdate, then pulls it back inside the rectangle in
 * update.
 */
#include "actors/camera_movement.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace zubo {

void CameraMovement::fixedUpdate() {
    if (!target) return;
    const Vec3 p = transform().position();
    const Vec3 q = target->transform().position();
    // At speed 5 and a 0.02 second step, a tenth of the remaining distance is covered; the clamp
    // prevents overshooting.
    transform().setPosition(p + (q - p) * clamp01(speed * time().smoothDeltaTime));
}

void CameraMovement::update() {
    const Vec3 p = transform().position();
    // Takes the absolute value, so a negative x or y cannot give std::clamp a lower bound above
    // its upper one.
    const float hx = std::max(x, -x), hy = std::max(y, -y);
    transform().setPosition({std::clamp(p.x, -hx, hx), std::clamp(p.y, -hy, hy), -10});
}

}  // namespace zubo

using zubo::CameraMovement;
ZUBO_COMPONENT(CameraMovement,
               reg.field("target", &CameraMovement::target);
               reg.field("x", &CameraMovement::x).range(-1000000, 1000000);
               reg.field("y", &CameraMovement::y).range(-1000000, 1000000);
               reg.field("speed", &CameraMovement::speed).range(0, 10000))
