// The steps both walkers share: turning to face the walking direction and
// one frame's 2D move towards a place.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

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

}  // namespace zubo::actors
