/*
 * Confines the pupil to its square at depth 0 on each fixed step, then moves it towards the target
 * by at most one step's distance.
 */
#include "actors/eye_movement.h"

#include <algorithm>

#include "actors/walker_step.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace zubo {

void EyeMovement::fixedUpdate() {
    Transform& t = transform();
    Vec3 p = t.localPosition();
    const float lo = -eyeBound, hi = eyeBound;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires: a bound of -1 pins both axes to 1.
    t.setLocalPosition({std::clamp(p.x, lo, std::max(lo, hi)), std::clamp(p.y, lo, std::max(lo, hi)), 0});
    if (!target) return;
    // The pupil moves in its socket's space: the target is brought into it.
    const Vec3 world = target->transform().position();
    Vec3 goal = world;
    if (const Transform* parent = t.parent()) {
        const Vec2 local = parent->inverseTransformPoint(world.xy());
        goal = {local.x, local.y, world.z - parent->position().z};
    }
    // The clamp ran before this move, so the pupil may stand up to one step past the bound until
    // the next call.
    t.setLocalPosition(actors::moveTowards(t.localPosition(), goal, eyeMovementSpeed * time().fixedDeltaTime));
}

}  // namespace zubo

using zubo::EyeMovement;
ZUBO_COMPONENT(EyeMovement,
               reg.field("target", &EyeMovement::target);
               reg.field("eyeBound", &EyeMovement::eyeBound).range(0, 1000000);
               reg.field("eyeMovementSpeed", &EyeMovement::eyeMovementSpeed).range(0, 10000))
