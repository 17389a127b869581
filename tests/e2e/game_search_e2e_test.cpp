// Levels with pieces the movement model does not know are searched in the
// game itself: the search finds their fewest swipes, and the checker fails a
// level whose par is not that, or that cannot be won at all, or whose map
// lets a character stand where its rays see no wall.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "real_content.h"
#include "tools/content_check.h"
#include "tools/game_search.h"
#include "tools/level_run.h"

using namespace zubo;

TEST(GameSearch, FindsTheFewestSwipesOfALevelWithEscalatorsBeyondItsFirstBound) {
    // Escalators that lead to each other; its five swipes lie past the first
    // bound of four, so the search widens and keeps the shortest it finds.
    auto& lib = e2e::library();
    const int index = lib.indexOf("Level45");
    ASSERT_GE(index, 0);
    ASSERT_NE(lib.scenes()[size_t(index)].file.find("chapter3/level03"), std::string::npos);
    tools::Solution s = tools::searchInGame(lib, index);
    ASSERT_TRUE(s.solved) << s.why;
    EXPECT_EQ(int(s.swipes.size()), lib.readLevelAt(index).par);
    std::vector<std::string> line;
    for (auto w : s.swipes) line.push_back(tools::swipeName(w));
    EXPECT_EQ(tools::playToWin(lib, index, line), "");
    tools::Solution capped = tools::searchInGame(lib, index, 4);
    EXPECT_FALSE(capped.solved);
    EXPECT_EQ(capped.why, "no line of up to 4 swipes wins it");
}

TEST(GameSearch, TheCheckerFailsAWrongParAndAnUnwinnableMap) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"par", [](nlohmann::json& d) { d["par"] = 2; },
         "levels/chapter3/level01.json: /par: 2 is written but the fewest swipes are 3 ("},
        {"walled-in goal",
         [](nlohmann::json& d) {
             d["map"][3] = "###G#ff#";
             d["map"][4] = "#>f#fff#";
         },
         "levels/chapter3/level01.json: /map: no win found by playing it: no line of up to 20 swipes wins it"},
        {"open edge", [](nlohmann::json& d) { d["map"][2] = "fffffBf#"; },
         "levels/chapter3/level01.json: /map/2: column 0: a character can reach this cell"},
    };
    for (const Case& c : cases) {
        // One folder per run: several checkouts may run this test at once.
        const fs::path root =
            fs::temp_directory_path() / ("zubo-search-" + std::to_string(::getpid()) + "-" + std::string(c.what));
        // Only the changed level is listed: the checker's run on all of the
        // content is a test of its own.
        ASSERT_TRUE(e2e::copyContentWithOnlyLevel(root, "levels/chapter3/level01.json"));
        const fs::path file = root / "levels/chapter3/level01.json";
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        c.change(doc);
        std::ofstream(file) << doc.dump(1);
        content::ContentLibrary lib(root.string());
        lib.load();
        tools::CheckOptions only;
        only.build = false;
        only.play = false;
        auto problems = tools::checkContent(lib, only);
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
        fs::remove_all(root);
    }
}

TEST(GameSearch, ExploringALevelInTheGameCountsItsPositionsAndDeadEnds) {
    // Escalators, three swipes: some first swipes leave the character where
    // no later swipe brings it to the goal.
    auto& lib = e2e::library();
    const int index = lib.indexOf("Level43");
    ASSERT_GE(index, 0);
    const int par = lib.readLevelAt(index).par;
    tools::GamePositions all = tools::exploreInGame(lib, index, par);
    EXPECT_TRUE(all.complete);
    EXPECT_GT(all.positions, size_t(par));
    EXPECT_EQ(all.judged, all.positions);
    EXPECT_GT(all.deadEnds, 0u);
    EXPECT_LT(all.deadEnds, all.positions) << "the start still wins";
    // Out of plays: fewer positions judged, and it says so.
    tools::GamePositions cut = tools::exploreInGame(lib, index, par, 8);
    EXPECT_FALSE(cut.complete);
    EXPECT_LT(cut.judged, all.judged);
}
