// The solver's grid rules and its doors, buttons, switches and ice, on small
// maps read through the real level reader, so the legend's roles are the
// game's own prefabs.
#include <gtest/gtest.h>

#include "content/content_json.h"
#include "content/prefab_library.h"
#include "tools/level_solver.h"

using namespace zubo;
using namespace zubo::tools;

namespace {

const content::PrefabLibrary& prefabs() {
    static content::PrefabLibrary p = [] {
        content::PrefabLibrary out;
        for (const char* f : {"prefabs/game.json", "prefabs/grid.json"})
            out.addFile(content::readJsonFile(std::string(ZUBO_SOURCE_DIR) + "/content", f), f);
        return out;
    }();
    return p;
}

SolverLevel grid(std::vector<std::string> rows, content::Json links = content::Json::array()) {
    content::Json doc = {{"model", "grid"},
                         {"map", rows},
                         {"legend",
                          {{"#", "Wall"}, {"B", "GridBlue"}, {"P", "GridPink"}, {"G", "Goal"}, {"2", "Goal2"},
                           {"x", "Spike"}, {"D", "GridDoor"}, {"d", "GridDoorOpen"}, {">", "IceRight"},
                           {"a", {{"place", "GridButton"}, {"link", "ButtonToggle.Block"}}},
                           {"s", {{"place", "GridSwitch"}, {"link", "SwitchToggle.Block"}}}}},
                         {"links", links}};
    return modelOf(content::readLevel(doc, "test.json", prefabs()));
}

std::vector<Cell> after(const SolverLevel& L, std::vector<Swipe> swipes) {
    State s = startOf(L);
    for (Swipe w : swipes) EXPECT_TRUE(applySwipe(L, s, w));
    return s.movers;
}

}  // namespace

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
    EXPECT_FALSE(applySwipe(spiked, s, Swipe::Right));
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
    ASSERT_TRUE(applySwipe(sw, s, Swipe::Right));
    EXPECT_EQ(s.doorsOpen, 1u);
    ASSERT_TRUE(applySwipe(sw, s, Swipe::Down));
    ASSERT_TRUE(applySwipe(sw, s, Swipe::Up));
    EXPECT_EQ(s.doorsOpen, 0u);
}

TEST(GridSolver, ADoorNeverClosesOnACharacter) {
    // An open door the switch shuts while the character would stand on it.
    auto L = grid({"#######", "#Bd.s.#", "#######"}, {{{"from", "s"}, {"to", {"d"}}}});
    State s = startOf(L);
    EXPECT_FALSE(applySwipe(L, s, Swipe::Right)) << "it crosses the door, then the switch shuts it behind";
}

TEST(GridSolver, IceBreaksOnlyWhenSlidIntoItsWay) {
    auto L = grid({"########", "#B..>.G#", "#......#", "########"});
    State s = startOf(L);
    ASSERT_TRUE(applySwipe(L, s, Swipe::Right));
    EXPECT_EQ(s.movers, (std::vector<Cell>{{3, 2}}));
    EXPECT_EQ(s.broken, 1u);
    ASSERT_TRUE(applySwipe(L, s, Swipe::Right));
    EXPECT_EQ(s.movers, (std::vector<Cell>{{6, 2}}));
    auto wrongWay = grid({"########", "#G..>.B#", "########"});
    EXPECT_FALSE(solve(wrongWay).solved);
}
