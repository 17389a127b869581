// The model's escalators, bugs, cannons and coins on small ray maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/content_library.h"
#include "solver_maps.h"
#include "tools/level_solve.h"

using namespace zubo;
using namespace zubo::tools;
using namespace zubo::tools::testing;

// Cells are written {column, row}, both counted from 0 at the top left. A cell list from after()
// also proves that each swipe came back as Moved, since any other outcome gives an empty list.
TEST(MovingPieces, AnEscalatorCarriesOnWhoRestsOnItAndTwoNeverRestOnOneTile) {
    // Pink rides the escalator to the wall; Blue, who passed her on the way
    // in, stops a tile short of the escalator instead of on it.
    SolverLevel L = ray({"###########",
                         "#B.P..>..G#",
                         "###########"});
    // The escalator is at column 6. Pink rests there first and is carried to column 9, in front of
    // the wall at 10. Blue is held at 5, and nothing carries it on from there.
    EXPECT_EQ(after(L, {Swipe::Right}), (std::vector<Cell>{{5, 1}, {9, 1}}));
    // Right next to an escalator a character does not move onto it.
    SolverLevel near = ray({"#######",
                            "#B>..G#",
                            "#######"});
    // Blue stays at column 1, yet the swipe must still come back as Moved, or the list would be
    // empty.
    EXPECT_EQ(after(near, {Swipe::Right}), (std::vector<Cell>{{1, 1}}));
}

TEST(MovingPieces, EscalatorsThatHandACharacterRoundForEverAreNotTaken) {
    SolverLevel L = ray({"#######",
                         "#B.>.<#",
                         "#G#####"});
    State s = startOf(L);
    // The escalators at columns 3 and 5 push towards each other, so the ride has no resting cell
    // to report and the swipe is refused.
    EXPECT_EQ(applySwipe(L, s, Swipe::Right), Outcome::Unsound);
    // A refused swipe leaves the characters where they stood.
    EXPECT_EQ(s.movers, startOf(L).movers);
}

TEST(MovingPieces, ACannonsColumnKillsDownToItsEaterAndIsSafeWithoutIt) {
    SolverLevel L = ray({"###g###",
                         "#B...G#",
                         "###.###",
                         "###e###"});
    EXPECT_EQ(L.unsupported, "");
    // The gun is at row 0 and the eater at row 3 of column 3, so the deadly cells are (3,1) and
    // (3,2).
    EXPECT_EQ(L.hazards.size(), 2u);  // the eater's cell and below are safe
    State s = startOf(L);
    // Blue would glide from column 1 to the goal at 5, but crosses column 3 on the way. Passing
    // over a deadly cell is enough to lose.
    EXPECT_EQ(applySwipe(L, s, Swipe::Right), Outcome::Lost);
    EXPECT_EQ(solve(L).solved, false);
    // With the hazards taken out the same swipe right wins, so the cannon alone bars this map.
    EXPECT_EQ(solve(withoutHazards(L)).swipes.size(), 1u);
}

TEST(MovingPieces, ABugsRoundIsEveryCellBetweenItsPlaces) {
    content::Json bug = {{"prefab", "Bug"},
                         {"components", {{{"type", "LadyBugScript"}, {"Places", {"@/P0", "@/P1"}}, {"stopTime", {0.3, 0.3}}}}}};
    // Written out in full because ray() has a fixed legend without a bug and passes no extras,
    // which the bug's places need.
    content::Json doc = {{"model", "ray"},
                         {"map", {"#######", "#B...G#", "#..w..#", "#######"}},
                         {"legend", {{"#", "Wall"}, {"B", "Blue"}, {"G", "Goal"}, {"w", bug}}},
                         {"links", content::Json::array()},
                         {"extras", {{{"name", "P0"}, {"prefab", "Place"}, {"position", {3, 2}}},
                                     {{"name", "P1"}, {"prefab", "Place"}, {"position", {3, 1}}}}}};
    SolverLevel L = modelOf(content::readLevel(doc, "bug.json", prefabs()));
    ASSERT_EQ(L.unsupported, "");
    // The bug is drawn at (3,2), its first place. The second, (3,1), lies on Blue's row and is
    // deadly too, whatever the bug's timing.
    EXPECT_TRUE(L.isDeadly(3, 2));
    EXPECT_TRUE(L.isDeadly(3, 1));
    EXPECT_FALSE(L.isDeadly(2, 1));
    State s = startOf(L);
    EXPECT_EQ(applySwipe(L, s, Swipe::Right), Outcome::Lost);

    // Without the extras, "@/P0" and "@/P1" name nothing. The level is still read, and the model
    // reports the trouble in its unsupported text.
    doc["extras"] = content::Json::array();
    EXPECT_NE(modelOf(content::readLevel(doc, "bug.json", prefabs())).unsupported, "") << "a bug with no places";
}

TEST(MovingPieces, ASwipeTellsTheCoinsItTakesAndPositionsDoNotHoldThem) {
    SolverLevel L = ray({"########",
                         "#Bc.c.G#",
                         "########"});
    State s = startOf(L);
    std::vector<int> coins;
    // Blue comes to rest on the goal at column 6 and the outcome is still Moved.
    ASSERT_EQ(applySwipe(L, s, Swipe::Right, coins), Outcome::Moved);
    // Sorted so that the check does not depend on the order in which the coins are reported.
    std::sort(coins.begin(), coins.end());
    EXPECT_EQ(coins, (std::vector<int>{0, 1}));
    State back = s;
    ASSERT_EQ(applySwipe(L, back, Swipe::Left, coins), Outcome::Moved);
    EXPECT_EQ(back, startOf(L)) << "the coins taken are not part of the position";
}

TEST(SolveFile, GivesTheFiguresOfOneLevelAndNamesTheFileOnAFault) {
    content::ContentLibrary lib(std::string(ZUBO_SOURCE_DIR) + "/content");
    lib.load();
    const auto dir = std::filesystem::temp_directory_path() / "zubo_solve_test";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed before its path is returned to
    // be read.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string good = write("good.json", R"({"model": "ray", "map": ["#######", "#B...G#", "#######"],
        "legend": {"#": "Wall", "B": "Blue", "G": "Goal"}, "links": [], "extras": []})");
    LevelSolveFigures f = solveLevelFile(lib, good);
    EXPECT_EQ(f.par, 1);
    EXPECT_EQ(f.line, std::vector<Swipe>{Swipe::Right});
    EXPECT_EQ(f.shortestLines, 1u);
    // The two positions are Blue at column 1 and Blue at column 5.
    EXPECT_EQ(f.positions, 2u);
    EXPECT_NE(solveJson(f).find("\"par\": 1"), std::string::npos);

    // One faulty level: its file name, its text, and a piece of the message that must come back.
    struct Bad {
        std::string name, text, says;
    };
    // The faults come from different stages: text that does not parse, a sound level with a wall
    // between Blue and the goal, and a legend naming a prefab that does not exist.
    for (const Bad& b : std::vector<Bad>{
             {"syntax.json", "{\"model\": ", "syntax.json"},
             {"walled.json", R"({"model": "ray", "map": ["#####", "#B#G#", "#####"], "legend": {"#": "Wall", "B": "Blue", "G": "Goal"}})",
              "cannot be won"},
             {"unknown.json", R"({"model": "ray", "map": ["###", "#B#", "###"], "legend": {"#": "Wall", "B": "Nobody"}})",
              "unknown prefab"}}) {
        try {
            solveLevelFile(lib, write(b.name, b.text));
            // Reached only when nothing was thrown.
            ADD_FAILURE() << b.name << " was taken";
        } catch (const content::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
    }
    try {
        solveLevelFile(lib, (dir / "missing.json").string());
        ADD_FAILURE() << "a missing file was taken";
    } catch (const content::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}
