// The steps both walkers share: turning to face the walking direction, one
// frame's 2D move towards a place, and the closed walk along their places.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo::actors {

// Turns `t` to face its change from `oldPos` (right -90, left 90, up 0, down
// -180; horizontal wins; no change keeps the rotation), then stores the position.
inline void faceWalkingDirection(Transform& t, Vec2& oldPos) {
    const Vec2 p = t.position().xy();
    if (p.x > oldPos.x)
        t.setRotation(-90);
    else if (p.x < oldPos.x)
        t.setRotation(90);
    else if (p.y > oldPos.y)
        t.setRotation(0);
    else if (p.y < oldPos.y)
        t.setRotation(-180);
    oldPos = p;
}

// At most `step` from `from` towards `to`; exactly `to` when it is no further.
inline Vec2 moveTowards(Vec2 from, Vec2 to, float step) {
    const Vec2 d = to - from;
    const float len = d.length();
    if (len <= step || len == 0) return to;
    return from + d / len * step;
}

inline Vec3 moveTowards(Vec3 from, Vec3 to, float step) {
    const Vec3 d = to - from;
    const float len = d.length();
    if (len <= step || len == 0) return to;
    return from + d / len * step;
}

// A walker's animation player (read afresh each step: it may be found after
// the walk has begun) and the states it shows; no player, no looks.
struct WalkLooks {
    const Ref<AnimationPlayer>* anim = nullptr;
    const char* walk = "";
    const char* idle = "";
};

// Walks `self` for ever along `places` at `speed` units a second, stopping
// `stopTime[i]` real seconds at place i (none past the list's end); the idle
// look shows only for stops over a second. An empty place ends the walk.
Routine walkPlaces(Component& self, const std::vector<Ref<SceneObject>>& places,
                   const std::vector<float>& stopTime, const float& speed, WalkLooks looks = {});

}  // namespace zubo::actors
