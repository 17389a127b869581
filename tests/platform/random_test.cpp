/*
 * Checks that draws repeat exactly for a seed and stay inside their ranges. Equal seeds must give
 * equal sequences even when int, float and sphere draws are mixed, and one seed is held to literal
 * values. The range tests make many draws, so they check bounds and spread, not single values.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace zubo {
namespace {

TEST(Random, SameSeedSameDraws) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
        EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
    }
    EXPECT_TRUE(differs);
    a.seed(7);
    b.seed(7);
    EXPECT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
}

// The draws are the game's own arithmetic on the engine, so every standard
// library (desktop and browser) must give exactly these.
TEST(Random, DrawsAreFixedForASeed) {
    Random r(42);
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(r.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{6, 24, 50, 62, 81}));
    EXPECT_EQ(r.range(0.0f, 1.0f), 0.636794388f);
}

TEST(Random, IntRangeIsHalfOpen) {
    Random r;
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    std::set<int> seen;
    // A given value is missed by all 1000 draws with a chance of (2/3)^1000, so all three must
    // turn up.
    for (int i = 0; i < 1000; ++i) seen.insert(r.range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, more than an int holds, so its width cannot be computed in int.
        const int x = r.range(INT_MIN, INT_MAX);
        EXPECT_NE(x, INT_MAX);
    }
}

TEST(Random, FloatRangeIsClosed) {
    Random r;
    // Between two neighbouring floats a closed range yields both ends.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(r.range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float x = r.range(-3.0f, 0.1f);
        ASSERT_GE(x, -3.0f);
        ASSERT_LE(x, 0.1f);
    }
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random r;
    float longest = 0;
    Vec3 sum;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 p = r.insideUnitSphere();
        ASSERT_LE(p.length(), 1.0f);
        longest = std::max(longest, p.length());
        sum += p;
    }
    // In an evenly filled ball 1 - 0.95^3, about 14% of the points, lie beyond 0.95.
    EXPECT_GT(longest, 0.95f);
    EXPECT_LT((sum / 2000.0f).length(), 0.1f);
}

}  // namespace
}  // namespace zubo
