// The real content, headless: every grid level of chapter 2 is won from the
// solution its file keeps, writing the next level's lock and the level's
// stars, and the solver agrees with each par; the moving boss at the end is
// beaten on its open eye and pays its reward once.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "real_content.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "tools/level_solver.h"

using namespace zubo;

namespace {

using e2e::library;

// A slide across a whole level takes up to a second and a half.
std::string scriptOf(const std::vector<std::string>& swipes, size_t count) { return e2e::swipeScript(swipes, count, 1.5); }

}  // namespace

TEST(Chapter2, EveryGridLevelIsWonFromItsSolution) {
    auto& lib = library();
    int played = 0;
    for (int index = 22; index <= 41; ++index) {
        const auto& entry = lib.scenes()[size_t(index)];
        ASSERT_NE(entry.file.find("chapter2/"), std::string::npos) << index;
        content::LevelDoc level = lib.readLevelAt(index);
        EXPECT_EQ(level.model, "grid") << entry.file;
        ASSERT_FALSE(level.solution.empty()) << entry.file;
        tools::Solution sol = tools::solve(tools::modelOf(level));
        ASSERT_TRUE(sol.solved) << entry.file << ": " << sol.why;
        EXPECT_EQ(int(sol.swipes.size()), level.par) << entry.file;
        EXPECT_EQ(int(level.solution.size()), level.par) << entry.file;

        HeadlessHost host;
        host.engine().setSceneList(lib.sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(index)) << entry.file;
        host.frames(5);
        ASSERT_EQ(app::runScript(host, scriptOf(level.solution, level.solution.size()), entry.file), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(keys::levelOpen(index + 1)), 1) << entry.file << " was not won";
        EXPECT_GE(host.store().getInt(keys::levelStars(index)), 1) << entry.file;
        EXPECT_FLOAT_EQ(host.engine().time().timeScale, 0) << "the result pop-up freezes the game";
        for (auto& line : host.log().lines())
            EXPECT_NE(line.level, LogLevel::Error) << entry.file << ": " << line.text;
        ++played;
    }
    EXPECT_EQ(played, 20);
}

TEST(Chapter2, ALevelOneSwipeShortOfItsSolutionIsNotWon) {
    auto& lib = library();
    for (int index : {28, 30}) {  // an ice level and a switch level
        content::LevelDoc level = lib.readLevelAt(index);
        HeadlessHost host;
        host.engine().setSceneList(lib.sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
        ASSERT_EQ(app::runScript(host, scriptOf(level.solution, level.solution.size() - 1), "short"), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(keys::levelOpen(index + 1)), 0) << level.file;
    }
}

namespace {

// The boss's rests are timed: one second for each swipe, as the checker plays.
std::string bossScript(const std::vector<std::string>& swipes) {
    std::string script;
    for (auto& s : swipes) script += "swipe " + s + "\nrealwait 1\n";
    return script;
}

}  // namespace

TEST(Chapter2, TheMovingBossIsBeatenOnItsOpenEyeAndPaysItsReward) {
    auto& lib = library();
    content::LevelDoc level = lib.readLevelAt(42);
    ASSERT_FALSE(level.solution.empty());
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(42));
    host.frames(5);
    std::vector<std::string> allButLast(level.solution.begin(), level.solution.end() - 1);
    ASSERT_EQ(app::runScript(host, bossScript(allButLast), level.file), "");
    EXPECT_EQ(host.store().getInt(keys::kBoss2Killed), 0) << "three hits do not beat it";
    ASSERT_EQ(app::runScript(host, bossScript({level.solution.back()}), level.file), "");
    host.run(2);
    EXPECT_EQ(host.store().getInt(keys::kBoss2Killed), 1);
    EXPECT_EQ(host.store().getInt(keys::kTotalCoins), 100);
    SceneObject* won = host.engine().find("Boss Won");
    ASSERT_TRUE(won);
    EXPECT_GT(won->transform().localScale().x, 0.9f) << "the victory pop-up shows";
    host.run(90);
    EXPECT_EQ(host.engine().activeSceneIndex(), 42) << "the time running out loses nothing once it is beaten";
    for (auto& line : host.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(Chapter2, MeetingTheBossWhileItsSpikesAreOutLeadsBackToTheLevelMenu) {
    auto& lib = library();
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(42));
    host.frames(5);
    // One hit on the first rest, then staying up there: the boss comes back
    // with its spikes out.
    ASSERT_EQ(app::runScript(host, bossScript({"down", "up"}), "stay"), "");
    EXPECT_EQ(host.engine().activeSceneIndex(), 42);
    host.run(8);
    EXPECT_EQ(host.engine().activeSceneIndex(), lib.indexOf("Chapter2LevelsMenu"));
    EXPECT_EQ(host.store().getInt(keys::kBoss2Killed), 0);
}
