// The solver's grid rules and its doors, buttons, switches and ice.
#include <gtest/gtest.h>

#include "solver_maps.h"

using namespace zubo::tools;
using namespace zubo::tools::testing;

TEST(GridSolver, PlayersSlideToTheEdgeAndStackFrontMostFirst) {
    // Floor x = 1..9 (the map's own x), players at 2 and 5.
    auto L = grid({"###########", "#.B..P....#", "###########"});
    ASSERT_TRUE(L.grid);
    EXPECT_EQ(after(L, {Swipe::Right}), (std::vector<Cell>{{8, 1}, {9, 1}}));
}

TEST(GridSolver, APlayerRightBehindAnotherStaysWhileTheOneInFrontSlides) {
    auto L = grid({"#########", "#.BP....#", "#########"});
    EXPECT_EQ(after(L, {Swipe::Right}), (std::vector<Cell>{{2, 1}, {7, 1}}));
}

TEST(GridSolver, HolesAndClosedDoorsStopASlideAndSpikesAreNeverCrossed) {
    EXPECT_EQ(after(grid({"########", "#B.. ..#", "########"}), {Swipe::Right}), (std::vector<Cell>{{3, 1}}));
    auto door = grid({"########", "#B..D..#", "#s######", "########"}, {{{"from", "s"}, {"to", {"D"}}}});
    EXPECT_EQ(after(door, {Swipe::Right}), (std::vector<Cell>{{3, 2}}));
    auto unlinked = grid({"########", "#B..D..#", "########"});
    EXPECT_EQ(after(unlinked, {Swipe::Right}), (std::vector<Cell>{{6, 1}})) << "nothing fills an unlisted door's cell";
    auto spiked = grid({"#######", "#B.x.G#", "#######"});
    State s = startOf(spiked);
    EXPECT_EQ(applySwipe(spiked, s, Swipe::Right), Outcome::Lost);
    EXPECT_FALSE(solve(spiked).solved);
}

TEST(GridSolver, AButtonOpensItsDoorOnceAndASwitchFlipsItEveryTime) {
    // The button under the first slide opens the door for the slide back.
    auto button = grid({"#########", "#G.D.B.a#", "#########"}, {{{"from", "a"}, {"to", {"D"}}}});
    Solution sb = solve(button);
    ASSERT_TRUE(sb.solved) << sb.why;
    EXPECT_EQ(sb.swipes, (std::vector<Swipe>{Swipe::Right, Swipe::Left}));
    // Every entry flips the door: stepping back onto the switch shuts it again.
    auto sw = grid({"#########", "#G.D.B.s#", "#.......#", "#########"}, {{{"from", "s"}, {"to", {"D"}}}});
    State s = startOf(sw);
    ASSERT_EQ(applySwipe(sw, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.doorsOpen, 1u);
    ASSERT_EQ(applySwipe(sw, s, Swipe::Down), Outcome::Moved);
    ASSERT_EQ(applySwipe(sw, s, Swipe::Up), Outcome::Moved);
    EXPECT_EQ(s.doorsOpen, 0u);
}

TEST(GridSolver, ADoorClosesBehindASliderAndWaitsForOneAtRest) {
    const zubo::content::Json link = {{{"from", "s"}, {"to", {"d"}}}};
    // Across the open door, then onto the switch: it shuts behind the slide,
    // which was fixed when it started (chapter 2's levels 13 and 17 lean on it).
    auto behind = grid({"########", "#Bd.s..#", "#G.....#", "########"}, link);
    State s = startOf(behind);
    ASSERT_EQ(applySwipe(behind, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{6, 2}}));
    EXPECT_EQ(s.doorsOpen, 0u);
    EXPECT_EQ(after(behind, {Swipe::Right, Swipe::Down, Swipe::Left}), (std::vector<Cell>{{1, 1}}))
        << "the shut door stands on the row above, not in the way back";
    EXPECT_EQ(after(behind, {Swipe::Right, Swipe::Left}), (std::vector<Cell>{{3, 2}})) << "now the door stops it";

    // Pink stops on the open door while Blue crosses the switch: the door
    // waits for Pink to leave, then fills its cell.
    auto onIt = grid({"#########", "#Bs.....#", "#...Pd#.#", "#.......#", "#########"}, link);
    s = startOf(onIt);
    ASSERT_EQ(applySwipe(onIt, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{7, 3}, {5, 2}}));
    EXPECT_EQ(s.doorsOpen, 0u);
    ASSERT_EQ(applySwipe(onIt, s, Swipe::Down), Outcome::Moved);
    ASSERT_EQ(applySwipe(onIt, s, Swipe::Up), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{7, 3}, {5, 1}})) << "Pink's way back up is shut";

    // The switch shuts the door ahead of the slide: the game lets the
    // character through a shut door, so the solver does not take that swipe.
    auto ahead = grid({"########", "#Bs.d..#", "########"}, link);
    s = startOf(ahead);
    EXPECT_EQ(applySwipe(ahead, s, Swipe::Right), Outcome::Unsound);
}

TEST(GridSolver, IceBreaksOnlyWhenSlidIntoItsWay) {
    auto L = grid({"########", "#B..>.G#", "#......#", "########"});
    State s = startOf(L);
    ASSERT_EQ(applySwipe(L, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{3, 2}}));
    EXPECT_EQ(s.broken, 1u);
    ASSERT_EQ(applySwipe(L, s, Swipe::Right), Outcome::Moved);
    EXPECT_EQ(s.movers, (std::vector<Cell>{{6, 2}}));
    auto wrongWay = grid({"########", "#G..>.B#", "########"});
    EXPECT_FALSE(solve(wrongWay).solved);
}
