// When, within one physics step, two shapes moving in straight lines overlap.
//
// Each shape is given where it is at the end of the step and how far it moved
// over the step; time runs from 0 (the start of the step) to 1 (its end).
// Shapes are circles and boxes whose sides lie along the world axes. Overlap
// is strict: shapes that only touch do not overlap. Two convex shapes moving
// in straight lines overlap over one interval of time at most, so an enter
// and an exit time describe the whole of it.
#pragma once

#include "platform/math.h"

namespace zubo {

struct SweptShape {
    bool circle = false;
    Vec2 centre;           // at the end of the step, world units
    float hx = 0, hy = 0;  // a box's half extents along x and y
    float radius = 0;      // a circle's
    Vec2 motion;           // the whole step's displacement
};

// The part of the step in which `a` and `b` overlap: from `enter` to `exit`,
// both within [0, 1]. False when they never overlap during the step.
bool overlapSpan(const SweptShape& a, const SweptShape& b, float& enter, float& exit);

}  // namespace zubo
