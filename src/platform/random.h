// Seedable random numbers with the three draws the game uses.
#pragma once

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace zubo {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed2026u) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }

    // A real number in the closed range [min, max].
    float range(float min, float max);
    // An integer in the half-open range [min, max); min when max <= min.
    int range(int min, int max);
    // A point inside the unit sphere.
    Vec3 insideUnitSphere();

private:
    std::mt19937_64 engine_;
};

}  // namespace zubo
