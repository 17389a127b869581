// The four facing booleans of a character ("right", "left", "up", "down"):
// at most one is on, and a drag turns the character the way it mostly goes.
#pragma once

#include <cmath>
#include <cstring>

#include "platform/animation.h"
#include "platform/math.h"

namespace zubo::movement {

// Turns on the boolean named `which` and the other three off; none for null.
inline void showFacing(AnimationPlayer* anim, const char* which) {
    if (!anim) return;
    for (const char* p : {"right", "left", "up", "down"}) anim->SetBool(p, which && std::strcmp(p, which) == 0);
}

// The way a drag of `delta` mostly goes; null when it goes both ways equally.
inline const char* dragFacing(Vec2 delta) {
    const float ax = std::abs(delta.x), ay = std::abs(delta.y);
    if (ax > ay) return delta.x > 0 ? "right" : "left";
    if (ay > ax) return delta.y > 0 ? "up" : "down";
    return nullptr;
}

}  // namespace zubo::movement
