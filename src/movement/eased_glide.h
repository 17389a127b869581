// The glide both movers make from cell to cell or wall to wall: eased in and
// out (1 - cos), `moveTime` long at speed 1.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/object.h"

namespace zubo::movement {

struct EasedGlide {
    Vec3 from, to;
    float moveTime = 0;  // above 0
    float elapsed = 0;

    // Advances by `advance` (never past the end) and places `t`; true once arrived.
    bool step(Transform& t, float advance) {
        constexpr float kPi = 3.14159265358979323846f;
        elapsed = std::min(elapsed + advance, moveTime);
        const float f = clamp01(1 - std::cos(elapsed / moveTime * kPi / 2));
        t.setPosition(from + (to - from) * f);
        return !(elapsed < moveTime);
    }
};

}  // namespace zubo::movement
