// `zubo --solve`'s answers for a level writer: the line it stores, the
// characters' cells along it, the level's variants, and the hold that
// chapter 1 teaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/content_library.h"
#include "solver_maps.h"
#include "tools/friend_hold.h"
#include "tools/level_solve.h"

using namespace zubo;
using namespace zubo::tools;
using namespace zubo::tools::testing;

namespace {

class LevelFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lib_ = new content::ContentLibrary(std::string(ZUBO_SOURCE_DIR) + "/content");
        lib_->load();
    }
    static void TearDownTestSuite() { delete lib_; }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    LevelSolveFigures solve(const std::string& name, const std::string& text,
                            SolveWithout without = SolveWithout::Nothing) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / name) << text;
        return solveLevelFile(*lib_, (dir_ / name).string(), without);
    }

    static content::ContentLibrary* lib_;
    // One folder per test: the tests may run side by side.
    const std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
        (std::string("zubo_level_solve_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

content::ContentLibrary* LevelFiles::lib_ = nullptr;

// Two lines of two swipes: right then up crosses the button, up then right
// does not. The first line by right, left, up, down is right then up, but
// it ends with the button spent, so the stored line is the other one.
const char* kTwoWays = R"({"model": "ray", "map": ["#######", "#....G#", "#.###.#", "#B..b.#", "#######"],
    "legend": {"#": "Wall", "B": "Blue", "G": "Goal", "b": "Button"}})";

// Every swipe from the start is a hold: Blue is held by Pink going right
// (and Pink by Blue going left); holding, it is won in one.
const char* kHold = R"({"model": "ray", "map": ["######", "#.XP2#", "######"],
    "legend": {"#": "Wall", "X": ["Blue", "Goal2"], "P": "Pink", "2": "Goal2"}})";

// The only way to the goal runs down the cannon's column.
const char* kCannon = R"({"model": "ray", "map": ["##g####", "#B...G#", "##e####"],
    "legend": {"#": "Wall", "B": "Blue", "G": "Goal", "g": "Gun", "e": "Eater"}})";

}  // namespace

TEST_F(LevelFiles, TheStoredLineEndsInTheFirstWonPositionWithTheCellsAfterEachSwipe) {
    LevelSolveFigures f = solve("two_ways.json", kTwoWays);
    EXPECT_EQ(f.par, 2);
    EXPECT_EQ(f.shortestLines, 2u);
    EXPECT_EQ(f.line, (std::vector<Swipe>{Swipe::Up, Swipe::Right}));
    EXPECT_EQ(f.lineCells, (std::vector<std::vector<Cell>>{{{1, 3}}, {{5, 3}}}));
    const std::string json = solveJson(f);
    EXPECT_NE(json.find("\"lineCells\""), std::string::npos) << json;
}

TEST_F(LevelFiles, AVariantWithNoWinIsAnAnswerAndThePlainLevelAFault) {
    struct Case {
        const char* name;
        const char* text;
        SolveWithout without;
        int par;
    };
    for (const Case& c : {Case{"hold.json", kHold, SolveWithout::Nothing, 1},
                          Case{"hold.json", kHold, SolveWithout::Holds, -1},
                          Case{"cannon.json", kCannon, SolveWithout::Hazards, 1}}) {
        LevelSolveFigures f = solve(c.name, c.text, c.without);
        EXPECT_EQ(f.par, c.par) << c.name << " without " << int(c.without);
        EXPECT_EQ(f.line.size(), size_t(std::max(c.par, 0))) << c.name;
    }
    try {
        solve("cannon.json", kCannon);
        ADD_FAILURE() << "the cannon's column was crossed";
    } catch (const content::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be won"), std::string::npos) << e.what();
    }
}

TEST(FriendHold, AFriendRightInFrontThatSlidesAwayHoldsTheWayTheGroupMoves) {
    struct Case {
        const char* row;
        Swipe swipe;
        bool inverse;
        bool held;
    };
    for (const Case& c : {Case{"#BP..#", Swipe::Right, false, true},
                          Case{"#BP..#", Swipe::Left, false, false},   // nobody moves
                          Case{"#BP..#", Swipe::Left, true, true},     // the group moves right
                          Case{"#BP..#", Swipe::Right, true, false},
                          Case{"#B.P.#", Swipe::Right, false, false},  // Blue slides up behind Pink
                          Case{"#.BP#", Swipe::Right, false, false}}) {  // Pink stands: a wall, not a hold
        const std::string wall(std::string(c.row).size(), '#');
        SolverLevel L = ray({wall, c.row, wall});
        State before = startOf(L);
        before.inverse = c.inverse;
        State after = before;
        if (applySwipe(L, after, c.swipe) != Outcome::Moved) after = before;
        EXPECT_EQ(friendHeldBack(before, c.swipe, after), c.held)
            << c.row << " " << swipeName(c.swipe) << (c.inverse ? " reversed" : "");
    }
}
