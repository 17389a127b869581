// The advice a player at rest gets from the model: no way out only where no
// win is reachable, and a next swipe that starts a shortest line from there.
#include <gtest/gtest.h>

#include "solver_maps.h"
#include "tools/play_advice.h"

using namespace zubo::tools;
using namespace zubo::tools::testing;

TEST(PlayAdvice, NoWayOutOnlyOnceTheLastWinningSwipeIsGone) {
    // Blue reaches the goal by up then right; once it has slid right along the
    // bottom row first it can only go back and forth below the goal's wall.
    auto L = ray({"#####", "#..G#", "#.###", "#B..#", "#####"});
    Advice start = adviseAfter(L, {});
    ASSERT_TRUE(start.known);
    EXPECT_TRUE(start.wayOut);
    EXPECT_EQ(start.swipesToWin, 2);
    EXPECT_EQ(start.next, Swipe::Up);
    Advice stray = adviseAfter(L, {Swipe::Right});
    ASSERT_TRUE(stray.known);
    EXPECT_TRUE(stray.wayOut) << "left again, then the line";
    EXPECT_EQ(stray.next, Swipe::Left);
    Advice after = adviseAfter(L, {Swipe::Up, Swipe::Right});
    EXPECT_TRUE(after.known && after.wayOut);
    EXPECT_EQ(after.swipesToWin, 0) << "already won";
}

TEST(PlayAdvice, ALostLineOrACutSearchGivesNoAdvice) {
    auto spiked = ray({"#####", "#BxG#", "#####"});
    EXPECT_FALSE(adviseAfter(spiked, {Swipe::Right}).known) << "the line lost: the attempt is over";
    auto L = ray({"#####", "#..G#", "#.###", "#B..#", "#####"});
    EXPECT_FALSE(adviseAt(L, startOf(L), 1).known) << "a search cut short proves nothing";
}
