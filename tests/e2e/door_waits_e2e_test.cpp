// Chapter 3's gates never shut on a character: lines that leave a character
// standing in a gate its lever has just flipped shut are played in the game
// and in the solver's model, and after every swipe both must show the same
// cells, doors and outcome, and no character may rest inside a blocking gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "real_content.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"

using namespace zubo;
using namespace zubo::tools;

namespace {

Cell cellOf(const SceneObject& o) {
    const Vec3 p = o.transform().position();
    return {int(std::lround(p.x)), int(std::lround(p.y))};
}

std::string text(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end());
    std::ostringstream o;
    for (auto& c : cells) o << " (" << c.x << "," << c.y << ")";
    return o.str();
}

struct Line {
    const char* what;
    int scene;
    std::vector<const char*> swipes;
    bool wins;
};

// Plays `line` on scene `index` of `lib` in both and compares after each swipe.
void playBoth(const content::ContentLibrary& lib, const Line& line) {
    SCOPED_TRACE(line.what);
    const SolverLevel L = modelOf(lib.readLevelAt(line.scene));
    ASSERT_TRUE(L.unsupported.empty()) << L.unsupported;
    LevelRun run(lib, line.scene);
    ASSERT_TRUE(run.loaded());
    State model = startOf(L);
    for (size_t k = 0; k < line.swipes.size(); ++k) {
        SCOPED_TRACE("swipe " + std::to_string(k + 1) + " (" + line.swipes[k] + ")");
        Swipe w;
        ASSERT_TRUE(swipeFromName(line.swipes[k], w));
        ASSERT_EQ(applySwipe(L, model, w), Outcome::Moved) << "the model does not follow the line";
        run.swipe(line.swipes[k]);
        const bool won = isWon(L, model);
        if (won) run.awaitWin();
        ASSERT_FALSE(run.lost());
        ASSERT_EQ(run.won(), won);

        std::vector<Cell> characters;
        for (const char* tag : {"Player", "guys"})
            for (SceneObject* o : run.host.engine().findAllWithTag(tag)) characters.push_back(cellOf(*o));
        EXPECT_EQ(text(characters), text(model.movers));
        // Each door: its tag is the model's bit, and it blocks exactly when
        // it is shut with no character on its cell.
        for (size_t d = 0; d < L.doors.size(); ++d) {
            const Cell at = L.doors[d].cell;
            const bool shut = !(model.doorsOpen >> d & 1);
            const bool held = std::find(model.movers.begin(), model.movers.end(), at) != model.movers.end();
            for (const char* tag : {"open", "close"})
                for (SceneObject* o : run.host.engine().findAllWithTag(tag)) {
                    if (!(cellOf(*o) == at)) continue;
                    EXPECT_EQ(o->compareTag("close"), shut) << "door at (" << at.x << "," << at.y << ")";
                    EXPECT_EQ(o->layer() == 10, shut && !held) << "door at (" << at.x << "," << at.y << ")";
                    if (o->layer() == 10) {
                        EXPECT_EQ(std::count(characters.begin(), characters.end(), at), 0)
                            << "a character rests inside the shut gate at (" << at.x << "," << at.y << ")";
                    }
                }
        }
        if (won) break;
    }
    EXPECT_EQ(isWon(L, model), line.wins);
}

// Level 62 as it first shipped, whose lever shut a gate on the lantern: the
// built-in content with that map put back.
content::ContentLibrary& level62AsShipped() {
    static content::ContentLibrary lib = [] {
        namespace fs = std::filesystem;
        const fs::path root = fs::temp_directory_path() / ("zubo-level62-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(std::string(ZUBO_SOURCE_DIR) + "/content", root, fs::copy_options::recursive);
        const fs::path file = root / "levels/chapter3/level20.json";
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        doc["map"] = {"#########", "#foJo##f#", "#f#fO##f#", "#ff#fo###", "#fx#2iP##",
                      "#fffbfff#", "#2Dffffs#", "#f#fffSB#", "#########"};
        std::ofstream(file) << doc.dump(1);
        content::ContentLibrary l(root.string());
        l.load();
        return l;
    }();
    return lib;
}

}  // namespace

TEST(DoorsWait, LinesThatLeaveACharacterInAGateFlippedShutPlayAlikeInTheGameAndTheModel) {
    const Line lines[] = {
        {"level 51: Blue stays in the gate at (3,4) that its lever shuts, then leaves it", 51,
         {"left", "down", "right", "down", "left", "down", "left", "up", "left", "right", "down"}, false},
        {"level 59: a character stays in the gate at (4,7) that its lever shuts, then leaves it", 59,
         {"right", "up", "right", "right"}, false},
    };
    for (const Line& line : lines) playBoth(e2e::library(), line);
}

TEST(DoorsWait, TheLineThatWonLevel62AsShippedKeepsTheGateOpenUnderTheLanternAndStillWins) {
    // Pink's lever flips the gate at (4,6) while the lantern stands in it; the
    // lantern walks out of the still open gate, which then shuts.
    playBoth(level62AsShipped(), {"level 62 as shipped", 62,
                                  {"down", "right", "down", "right", "left", "up", "right", "down", "right", "up",
                                   "up", "left"},
                                  true});
}
