// The real content, headless: every ray level of chapter 1 is won from its
// solver's solution in its par, writing the next level's lock and the stars;
// and the content checker passes on it.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "tools/content_check.h"
#include "tools/level_solver.h"

using namespace zubo;

namespace {

content::ContentLibrary& library() {
    static content::ContentLibrary lib = [] {
        content::ContentLibrary l(std::string(ZUBO_SOURCE_DIR) + "/content");
        l.load();
        return l;
    }();
    return lib;
}

}  // namespace

TEST(Content, TheCheckerPassesOnTheBuiltInContent) {
    auto problems = tools::checkContent(library());
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(Chapter1, EveryLevelIsWonFromItsSolutionInPar) {
    auto& lib = library();
    int played = 0;
    for (int index = 1; index <= 21; ++index) {
        const auto& entry = lib.scenes()[size_t(index)];
        if (!entry.isLevel || entry.file.find("chapter1/") == std::string::npos) continue;
        content::LevelDoc level = lib.readLevelAt(index);
        tools::SolverLevel model = tools::modelOf(level);
        if (!model.unsupported.empty()) continue;
        tools::Solution sol = tools::solve(model);
        ASSERT_TRUE(sol.solved) << entry.file << ": " << sol.why;
        EXPECT_EQ(int(sol.swipes.size()), level.par) << entry.file;

        HeadlessHost host;
        host.engine().setSceneList(lib.sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(index)) << entry.file;
        host.frames(5);
        std::string script;
        for (auto s : sol.swipes) script += std::string("swipe ") + tools::swipeName(s) + "\nrealwait 0.5\n";
        ASSERT_EQ(app::runScript(host, script, entry.file), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(std::to_string(index + 1) + "isLocked"), 1) << entry.file << " was not won";
        EXPECT_GE(host.store().getInt(std::to_string(index) + "star"), 1) << entry.file;
        EXPECT_FLOAT_EQ(host.engine().time().timeScale, 0) << "the result pop-up freezes the game";
        ++played;
    }
    EXPECT_EQ(played, 21) << "every scene of chapter 1 is a ray level the solver proves";
}

TEST(Chapter1, OneSwipeShortOfTheSolutionDoesNotWin) {
    auto& lib = library();
    content::LevelDoc level = lib.readLevelAt(3);
    tools::Solution sol = tools::solve(tools::modelOf(level));
    ASSERT_TRUE(sol.solved);
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(3));
    host.frames(5);
    std::string script;
    for (size_t i = 0; i + 1 < sol.swipes.size(); ++i)
        script += std::string("swipe ") + tools::swipeName(sol.swipes[i]) + "\nrealwait 0.5\n";
    ASSERT_EQ(app::runScript(host, script, "short"), "");
    host.run(2);
    EXPECT_EQ(host.store().getInt("4isLocked"), 0);
}
