// The solver's ray rules: the rays' reach, doors that wait to shut until no
// glide or character holds them, ice that breaks at a touch, and the inverter.
#include <gtest/gtest.h>

#include "solver_maps.h"

using namespace zubo::tools;
using namespace zubo::tools::testing;

TEST(RaySolver, ACharacterWhoseRayMeetsNoWallStaysWhileTheOthersMove) {
    // The left edge is open: Blue sees nothing and stays (and, left no room,
    // stops Pink in front of it); the game does the same.
    auto open = ray({"########", ".B....P#", "########"});
    EXPECT_EQ(after(open, {Swipe::Left}), (std::vector<Cell>{{1, 1}, {2, 1}}));
    // A wall 34 tiles away is past the rays' 30.
    auto far = ray({std::string(36, '#'), "#B" + std::string(33, '.') + "#", std::string(36, '#')});
    EXPECT_EQ(after(far, {Swipe::Right}), (std::vector<Cell>{{1, 1}}));
    auto near = ray({std::string(32, '#'), "#B" + std::string(29, '.') + "#", std::string(32, '#')});
    EXPECT_EQ(after(near, {Swipe::Right}), (std::vector<Cell>{{30, 1}}));
    // The checker's list of such runs.
    EXPECT_EQ(openRuns(open).size(), 7u);
    EXPECT_EQ(openRuns(far).front(), (Cell{1, 1}));
    EXPECT_TRUE(openRuns(near).empty());
    EXPECT_TRUE(openRuns(ray({"#####", "#B.G#", "#####", "     "})).empty()) << "cells no one reaches do not count";
}

TEST(RaySolver, ADoorToldToShutWaitsForEveryGlideAcrossItAndForACharacterOnIt) {
    const zubo::content::Json link = {{{"from", "s"}, {"to", {"d"}}}};
    auto behind = ray({"########", "#Bd.s..#", "########"}, link);
    State s = startOf(behind);
    ASSERT_EQ(applySwipe(behind, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{6, 1}}));
    EXPECT_EQ(s.doorsOpen, 0u);
    EXPECT_EQ(after(behind, {Swipe::Right, Swipe::Left}), (std::vector<Cell>{{3, 1}}))
        << "back over the switch, which opens the door again after the glide stopped in front of it";
    // Shut ahead of the glide: it waits for the glide to pass, then blocks.
    auto across = ray({"########", "#Bs.d..#", "########"}, link);
    s = startOf(across);
    ASSERT_EQ(applySwipe(across, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{6, 1}}));
    EXPECT_EQ(s.doorsOpen, 0u);
    EXPECT_EQ(after(across, {Swipe::Right, Swipe::Left}), (std::vector<Cell>{{5, 1}}));
    // Shut on the cell where the glide ends: open while Blue stands there,
    // shut once it has left.
    auto onIt = ray({"#######", "#B.s.d#", "#####.#", "#######"}, link);
    s = startOf(onIt);
    ASSERT_EQ(applySwipe(onIt, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{5, 2}}));
    EXPECT_EQ(s.doorsOpen, 0u);
    EXPECT_EQ(after(onIt, {Swipe::Right, Swipe::Down, Swipe::Up}), (std::vector<Cell>{{5, 1}}));
}

TEST(RaySolver, IceBreaksWhenAPlayerMovingItsWayComesWithinATile) {
    auto L = ray({"########", "#B..r.G#", "########"});
    EXPECT_EQ(after(L, {Swipe::Right}), (std::vector<Cell>{{3, 1}}));
    EXPECT_EQ(after(L, {Swipe::Right, Swipe::Right}), (std::vector<Cell>{{6, 1}}));
    EXPECT_EQ(solve(L).swipes, (std::vector<Swipe>{Swipe::Right, Swipe::Right}));
    // Its touch reaches the row beside it too; moving another way it holds.
    auto beside = ray({"########", "#B.....#", "#...r.G#", "########"});
    State s = startOf(beside);
    ASSERT_EQ(applySwipe(beside, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.broken, 1u);
    auto wrongWay = ray({"########", "#G.r..B#", "########"});
    EXPECT_FALSE(solve(wrongWay).solved);
}

TEST(RaySolver, LeavingAnInverterTurnsEveryLaterSwipeAround) {
    auto L = ray({"########", "#B.i...#", "######.#", "#G.....#", "########"});
    State s = startOf(L);
    ASSERT_EQ(applySwipe(L, s, Swipe::Right), Outcome::Moved);
    EXPECT_TRUE(s.inverse);
    ASSERT_EQ(applySwipe(L, s, Swipe::Up), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{6, 1}}));
    EXPECT_EQ(solve(L).swipes.size(), 3u);
    // Resting on it is not leaving it.
    auto onIt = ray({"######", "#B.i#", "######"});
    s = startOf(onIt);
    ASSERT_EQ(applySwipe(onIt, s, Swipe::Right), Outcome::Moved);
    EXPECT_FALSE(s.inverse);
    ASSERT_EQ(applySwipe(onIt, s, Swipe::Left), Outcome::Moved);
    EXPECT_TRUE(s.inverse);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{1, 1}}));
}

TEST(RaySolver, TheModelsReachIsTheCharactersRayLength) {
    auto blue = prefabs().readObject({{"prefab", "Blue"}}, {});
    bool found = false;
    for (auto& c : blue.components)
        if (auto* f = c.type == "RayPoweredMove" ? c.field("RayLenght") : nullptr) {
            ASSERT_NE(f->value.as<double>(), nullptr);
            EXPECT_EQ(*f->value.as<double>(), kRayReach);
            found = true;
        }
    EXPECT_TRUE(found);
}
