// The lever animation of both switches: it swings by how the player came in.
#pragma once

#include "platform/animation.h"
#include "platform/object.h"

namespace zubo {

// Plays "SwitchLeft", "SwitchRight" or "SwitchIdle" on `lever` from the
// entering character's movement status; logs when the status cannot be read.
void swingLever(Component& owner, AnimationPlayer* lever, const SceneObject& entering);

}  // namespace zubo
