// The game's play graph against the model's, edge by edge, on small levels
// of every kind of piece, and on models with a difference planted in them,
// which the comparison must find and name by its line and swipe.
#include <gtest/gtest.h>

#include <functional>

#include "real_content.h"
#include "tools/deep_check.h"

using namespace zubo;
using namespace zubo::tools;

namespace {

DeepLevel compare(int scene, const std::function<void(SolverLevel&)>& plant = {}) {
    const auto& lib = e2e::library();
    SolverLevel model = modelOf(lib.readLevelAt(scene));
    if (plant) plant(model);
    return compareWithGame(lib, scene, model, DeepOptions{});
}

size_t at(const SolverLevel& L, int x, int y) { return size_t(y * L.width + x); }

}  // namespace

TEST(DeepCheck, TheGameAndTheModelAgreeOnEverySwipeOfSmallLevels) {
    // coins, a button and its door, the grid with holes and a coin, grid ice,
    // a grid switch, escalators, the inverter, a ray switch and its gate, a
    // bug, a gun, the lantern and its bombs.
    for (int scene : {5, 13, 25, 27, 30, 43, 46, 49, 52, 54, 58}) {
        const DeepLevel l = compare(scene);
        SCOPED_TRACE(deepCheckLine(l));
        EXPECT_EQ(l.skipped, "");
        EXPECT_EQ(l.difference, "");
        EXPECT_GT(l.compared, l.positions);
    }
}

TEST(DeepCheck, FindsAPlantedDifferenceAndNamesItsLineAndSwipe) {
    struct Case {
        const char* what;
        int scene;
        std::function<void(SolverLevel&)> plant;
        const char* found;
    };
    // Level 1: Blue starts at (1,3) and slides right to (5,3), then down to
    // the goal. Level 5: Blue starts at (3,2) and slides right to (6,2).
    // Level 13: the door at (4,5) starts shut.
    const Case cases[] = {
        {"a wall the game does not have", 1, [](SolverLevel& L) { L.wall[at(L, 4, 3)] = 1; },
         "after the start the swipe right differs\n  model: characters (3,3)"},
        {"a deadly cell", 1, [](SolverLevel& L) { L.deadly[at(L, 5, 2)] = 1; },
         "after \"right\" the swipe down differs\n  model: lost\n  game:  characters (5,1)"},
        {"a coin the game does not have", 5, [](SolverLevel& L) { L.coins.push_back({5, 2}); },
         "after the start the swipe right differs"},
        {"a door open at the start", 13, [](SolverLevel& L) { L.doors[0].openAtStart = true; },
         "after the start the swipe right differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DeepLevel l = compare(c.scene, c.plant);
        EXPECT_NE(l.difference.find(c.found), std::string::npos) << l.difference;
    }
}

TEST(DeepCheck, ALevelOverTheLimitIsNamedNotCompared) {
    const auto& lib = e2e::library();
    DeepOptions options;
    options.maxPositions = 50;
    options.scenes = {1, 3};
    std::vector<std::string> told;
    options.onLevel = [&](const DeepLevel& l) { told.push_back(deepCheckLine(l)); };
    const auto levels = deepCheck(lib, options);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].skipped, "");
    EXPECT_EQ(levels[1].skipped, "more than 50 positions: random lines cover it in the suite");
    ASSERT_EQ(told.size(), 2u);
    const std::string named = "scene 3 levels/chapter1/level03.json: not compared: more than 50 positions";
    EXPECT_TRUE(told[0].rfind(named, 0) == 0 || told[1].rfind(named, 0) == 0) << told[0] << "\n" << told[1];
}
