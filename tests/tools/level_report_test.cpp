// The level report's figures on maps small enough to count by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "solver_maps.h"
#include "tools/level_report.h"
#include "tools/map_similarity.h"
#include "tools/play_graph.h"

using namespace zubo::tools;
using namespace zubo::tools::testing;

TEST(LevelReport, CountsPositionsShortestLinesAndDeadEnds) {
    // Left wins at once. The button under the right-hand column shuts the
    // only way to the goal for good: the four positions after it are dead ends.
    auto L = grid({"########", "#Gd.B..#", "###..a.#", "########"}, {{{"from", "a"}, {"to", {"d"}}}});
    ReportOptions o;
    LevelFigures f = measureModel(L, o, 1);
    EXPECT_EQ(f.par, 1);
    EXPECT_EQ(f.shortestLines, 1u);
    // Seven positions have the door open: Blue at columns 4 (the start), 3 and 6 of the upper row
    // and the same three of the lower row, plus the won one on the goal. With the door shut only
    // the four ends of the two rows can be reached, which gives 11.
    EXPECT_EQ(f.positions, 11u);
    EXPECT_TRUE(f.allPositions);
    ASSERT_TRUE(f.deadEnds);
    EXPECT_DOUBLE_EQ(*f.deadEnds, 4.0 / 11);
    EXPECT_EQ(f.greedyWins, true);
    ASSERT_TRUE(f.randomWins);
    EXPECT_GT(*f.randomWins, 0.3);
    EXPECT_LT(*f.randomWins, 0.7);
    // The same arguments must give exactly the same share, so the random play may not depend on
    // anything outside the call.
    EXPECT_EQ(measureModel(L, o, 1).randomWins, f.randomWins) << "seeded";
}

TEST(LevelReport, AGreedyPlayerGoesForTheGoalAndMissesTheWayRound) {
    // The goal is above the wall Blue slides to; the way is down, right, up.
    auto L = grid({"######", "#B.#G#", "#....#", "######"});
    LevelFigures f = measureModel(L, ReportOptions{}, 1);
    EXPECT_EQ(f.par, 3);
    // Right brings Blue from three columns away to two but leaves it against the wall at column 3,
    // while the winning line starts by going down, away from the goal's row.
    EXPECT_EQ(f.greedyWins, false);
    // Random swipes: either of two lines of three, or longer ones within nine.
    EXPECT_GT(*f.randomWins, 0.0);
    PlayGraph g = explore(L);
    EXPECT_EQ(g.par(), 3);
    // Blue starts in column 1 and the goal is in column 4 of the same row, so 3 is the gap
    // straight through the wall; walking round it takes five steps. The check relies on the start
    // being the graph's first state.
    EXPECT_EQ(distanceToGoals(L, g.states[0]), 3);
}

TEST(LevelReport, MapsAlikeUnderTurnsMirrorsAndShifts) {
    auto tiles = [](std::vector<std::string> rows) {
        return tilesOf(levelDoc("ray", std::move(rows), zubo::content::Json::array()));
    };
    const auto a = tiles({"######", "#B..x#", "#.#..#", "#...G#", "######"});
    EXPECT_EQ(similarity(a, a), 100);
    EXPECT_EQ(similarity(a, tiles({"######", "#x..B#", "#..#.#", "#G...#", "######"})), 100) << "mirror";
    // Turned clockwise, the top row B..x becomes the right-hand column read downwards, and G moves
    // to the bottom left.
    EXPECT_EQ(similarity(a, tiles({"#####", "#..B#", "#.#.#", "#...#", "#G.x#", "#####"})), 100)
        << "a quarter turn";
    EXPECT_EQ(similarity(a, tiles({"########", "########", "##B..x##", "##.#..##", "##...G##", "########"})), 100)
        << "shifted in a larger frame";
    const int oneTile = similarity(a, tiles({"######", "#B...#", "#.#..#", "#...G#", "######"}));
    // Integer division: 1000 / 11 gives 90, so the score is expected to be cut off, not rounded up
    // to 91.
    EXPECT_EQ(oneTile, 10 * 100 / 11) << "one spike fewer: 10 of 11 cells alike";
    // A straight corridor can cover at most four of the 11 open cells of the first map, however it
    // is turned or shifted.
    EXPECT_LT(similarity(a, tiles({"#########", "#B......#", "#########"})), 60);
}

TEST(LevelReport, TheTableAndTheJsonCarryTheSameFigures) {
    LevelFigures f = measureModel(grid({"#######", "#B...G#", "#######"}), ReportOptions{}, 1);
    f.scene = 4;
    f.file = "levels/x.json";
    f.model = "grid";
    f.width = 7;
    f.height = 3;
    f.characters = 1;
    f.pieces = {"coins"};
    f.nearestScene = 9;
    f.similarity = 42;
    f.introduces = "escalators";
    f.needsPiece = false;
    // Figures left unset here must come out as null in the JSON, since a false or a 0 would read
    // as a measured answer.
    LevelFigures game;
    game.scene = 5;
    game.by = "game";
    game.par = 2;
    game.positions = 6;
    const std::string line = reportLine(f);
    for (const char* part : {"4 ", "levels/x.json", "grid", "solver", "7x3", " 1 ", "wins", "9 42%", " no ", "coins"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_NE(reportLine(game).find("6 "), std::string::npos);
    auto j = nlohmann::json::parse(reportJson({f, game}));
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["par"], 1);
    // The start and the won position: one slide to the right crosses the whole corridor.
    EXPECT_EQ(j[0]["positions"], 2);
    EXPECT_EQ(j[0]["greedyWins"], true);
    EXPECT_EQ(j[0]["nearest"]["similarity"], 42);
    EXPECT_EQ(j[0]["introduces"], "escalators");
    EXPECT_EQ(j[0]["needsPiece"], false);
    EXPECT_TRUE(j[1]["needsPiece"].is_null()) << "not a first level";
    EXPECT_TRUE(j[1]["shortestLines"].is_null()) << "the in-game search does not count lines";
    EXPECT_TRUE(j[1]["deadEnds"].is_null());
}

TEST(LevelReport, TheTargetsAreReadFromTheFigures) {
    // Three chapters of twenty levels whose pars rise to 20 and whose last
    // five are deep, each chapter a little harder than the one before.
    std::vector<LevelFigures> levels;
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 20; ++i) {
            LevelFigures f;
            // Each chapter takes 21 scenes, twenty levels and a boss, so a level's index in the
            // list is its scene number less one: levels[30] is scene 31, the tenth level of
            // chapter 2.
            f.scene = 1 + 21 * c + i;
            f.by = "solver";
            f.par = i < 2 && c == 0 ? 1 + i * 3 : std::max(4, i + c);
            f.positions = size_t(100 + 100 * i + c * 50);
            f.deadEnds = i % 3 == 0 ? 0.0 : 0.2;
            f.greedyWins = i < 15;
            f.randomWins = i < 15 ? 0.3 : 0.01;
            // No level may be its own nearest, so scene 1 points to scene 2.
            f.nearestScene = f.scene == 1 ? 2 : 1;
            f.similarity = 40;
            levels.push_back(f);
        }
        LevelFigures boss;
        boss.scene = 21 * (c + 1);
        boss.by = "line";
        // This par is below 4 and comes after the fourth level, yet the targets below are all
        // expected to be met, so a boss must not count towards that one.
        boss.par = 3;
        levels.push_back(boss);
    }
    levels[6].introduces = "spikes";
    levels[6].needsPiece = true;
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        // Only text that ends in a line break is collected; a last line without one would be
        // dropped unchecked.
        for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
            out.push_back(text.substr(at, nl - at));
        return out;
    };
    // Searching backwards from position 0 can match only at the start, so a line beginning with
    // "not met" fails although it contains "met ".
    for (auto& l : lines(reportTargets(levels))) EXPECT_EQ(l.rfind("met ", 0), 0u) << l;
    // From here each change breaks one target: a par too low, a pair too alike, and a first level
    // that can be won without its piece.
    levels[30].par = 2;
    levels[45].similarity = 85;
    levels[45].nearestScene = 3;
    levels[42].introduces = "escalators";
    levels[42].needsPiece = false;
    const std::string text = reportTargets(levels);
    EXPECT_NE(text.find("not met  chapter 2: no par below 4 after the fourth level: scenes 31"), std::string::npos)
        << text;
    EXPECT_NE(text.find("not met  no two levels 70% alike or more: 46/3 85%"), std::string::npos) << text;
    EXPECT_NE(text.find("not met  every first level of a piece needs it (no line of par + 2 swipes wins without it): "
                        "not scenes 43 (escalators)"),
              std::string::npos)
        << text;
    // Chapter 3's pars are untouched: 4, 4, 4, 5 and so on up to 21. The tie at the start costs
    // too little to show in two decimals. The wide gap after "met" keeps a "not met" line from
    // matching.
    EXPECT_NE(text.find("met      chapter 3: pars rise (rank correlation at least 0.8): 1.00"), std::string::npos);
}
