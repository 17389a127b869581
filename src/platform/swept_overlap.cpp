#include "platform/swept_overlap.h"

#include <algorithm>
#include <cmath>

namespace zubo {

namespace {

// Shorter overlaps are a graze at the rounding limit, not a crossing.
constexpr float kMinSpan = 1e-6f;

struct Span {
    float enter = 0, exit = 1;
    bool empty() const { return !(exit - enter > kMinSpan); }
    Span operator&(Span o) const { return {std::max(enter, o.enter), std::min(exit, o.exit)}; }
};
constexpr Span kNever{1, 0};

// Times in [0, 1] at which |c + v t| < h.
Span slab(float c, float v, float h) {
    if (std::fabs(v) < 1e-9f) return std::fabs(c) < h ? Span{} : kNever;
    float a = (-h - c) / v, b = (h - c) / v;
    if (a > b) std::swap(a, b);
    return Span{a, b} & Span{};
}

// Times in [0, 1] at which p(t) = c + v t lies strictly inside the box of half extents (hx, hy).
Span inBox(Vec2 c, Vec2 v, float hx, float hy) { return slab(c.x, v.x, hx) & slab(c.y, v.y, hy); }

// Times in [0, 1] at which |c + v t| < r.
Span inDisc(Vec2 c, Vec2 v, float r) {
    const float a = dot(v, v), b = 2 * dot(c, v), k = dot(c, c) - r * r;
    if (a < 1e-12f) return k < 0 ? Span{} : kNever;
    const float disc = b * b - 4 * a * k;
    if (disc <= 0) return kNever;
    const float root = std::sqrt(disc);
    return Span{(-b - root) / (2 * a), (-b + root) / (2 * a)} & Span{};
}

// Times at which c + v t lies inside a box of half extents (hx, hy) grown by
// r all round with rounded corners: the box and circle's overlap. The grown
// box is convex, so the union of its pieces' spans is one span.
Span inRoundedBox(Vec2 c, Vec2 v, float hx, float hy, float r) {
    Span pieces[6] = {inBox(c, v, hx + r, hy), inBox(c, v, hx, hy + r),
                      inDisc(c - Vec2{hx, hy}, v, r), inDisc(c - Vec2{-hx, hy}, v, r),
                      inDisc(c - Vec2{hx, -hy}, v, r), inDisc(c - Vec2{-hx, -hy}, v, r)};
    Span out = kNever;
    for (const Span& s : pieces) {
        if (s.empty()) continue;
        out = out.empty() ? s : Span{std::min(out.enter, s.enter), std::max(out.exit, s.exit)};
    }
    return out;
}

}  // namespace

bool overlapSpan(const SweptShape& a, const SweptShape& b, float& enter, float& exit) {
    // Where a lies relative to b over the step: from the start, c, moving by v.
    const Vec2 v = a.motion - b.motion;
    const Vec2 c = (a.centre - b.centre) - v;
    Span s;
    if (!a.circle && !b.circle)
        s = inBox(c, v, a.hx + b.hx, a.hy + b.hy);
    else if (a.circle && b.circle)
        s = inDisc(c, v, a.radius + b.radius);
    else if (a.circle)
        s = inRoundedBox(c, v, b.hx, b.hy, a.radius);
    else
        s = inRoundedBox(c, v, a.hx, a.hy, b.radius);
    if (s.empty()) return false;
    enter = s.enter;
    exit = s.exit;
    return true;
}

}  // namespace zubo
