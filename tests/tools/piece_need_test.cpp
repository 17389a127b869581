// Whether a first level needs its piece, on maps small enough to play by hand.
#include <gtest/gtest.h>

#include "solver_maps.h"
#include "tools/piece_need.h"

using namespace zubo::tools;
using namespace zubo::tools::testing;

TEST(PieceNeed, AUsedPieceIsNeededWhenNoLineWithinTheLimitGoesWithoutIt) {
    // Right rides the escalator onto the goal; down, right, up walks round it.
    const auto escalator = ray({"#######", "#B.>.G#", "#.....#", "#######"});
    // Right crosses the inverter onto the goal; any other way crosses it too.
    const auto inverter = ray({"#######", "#.B.iG#", "#######"});
    // The goal is a plain slide left; the inverter is beside the way.
    const auto aside = ray({"########", "#G..Bi.#", "########"});
    struct Case {
        const char* what;
        const SolverLevel& level;
        const char* piece;
        int within;
        bool needed;
    } cases[] = {
        {"the way round is three swipes", escalator, "escalators", 2, true},
        {"the way round fits", escalator, "escalators", 3, false},
        {"every way crosses it", inverter, "inverters", 5, true},
        {"beside the way", aside, "inverters", 5, false},
        {"a piece the map lacks", aside, "escalators", 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(needsPiece(c.level, c.piece, c.within), c.needed) << c.what;
}

TEST(PieceNeed, ADeadlyPieceIsNeededWhenItTakesAShortWinAway) {
    // The spikes bar the one-swipe win; the way round is down, right, up.
    const auto barring = ray({"#######", "#B.x.G#", "#.....#", "#######"});
    ASSERT_TRUE(solve(barring).solved);
    EXPECT_EQ(solve(barring).swipes.size(), 3u);
    EXPECT_TRUE(needsPiece(barring, "spikes", 5));
    // Spikes in a corner no short line reaches.
    const auto corner = ray({"#######", "#B...G#", "####.##", "####x##", "#######"});
    EXPECT_FALSE(needsPiece(corner, "spikes", 3));
}
