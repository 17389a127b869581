#include "platform/random.h"

namespace zubo {

namespace {

// A uniform draw in [0, span) straight from the engine. The standard
// distributions are left alone on purpose: their algorithms differ between
// libstdc++ and libc++, and a seed must give the same game on every target.
uint64_t below(std::mt19937_64& engine, uint64_t span) {
    const uint64_t reject = (0 - span) % span;  // 2^64 mod span: the uneven tail
    uint64_t r;
    do {
        r = engine();
    } while (r < reject);
    return r % span;
}

constexpr uint64_t kFloatSteps = uint64_t(1) << 24;  // a float's mantissa

}  // namespace

float Random::range(float min, float max) {
    // kFloatSteps + 1 evenly spaced points, both ends included.
    const double t = double(below(engine_, kFloatSteps + 1)) / double(kFloatSteps);
    const double value = double(min) + (double(max) - double(min)) * t;
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    const float f = float(value);
    return f < lo ? lo : (f > hi ? hi : f);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(below(engine_, span)));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace zubo
