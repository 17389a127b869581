// Chapter 3, headless on the real content: every level is won from the swipes
// it keeps, writing the next level's lock and the level's stars. Its pieces
// (escalators, inverters, doors, ice, cannons, bugs) are played by the game
// itself, not by a model of it.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "real_content.h"
#include "hosts/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/media.h"

using namespace zubo;

namespace {

using e2e::library;

// One second after each swipe: escalators push after a short delay, and a
// broken ice block is gone half a second after the touch.
std::string scriptOf(const std::vector<std::string>& swipes, size_t count) { return e2e::swipeScript(swipes, count, 1); }

}  // namespace

TEST(Chapter3, EveryLevelIsWonFromItsStoredSwipes) {
    auto& lib = library();
    for (int index = 43; index <= 62; ++index) {
        const auto& entry = lib.scenes()[size_t(index)];
        SCOPED_TRACE(entry.file);
        ASSERT_NE(entry.file.find("chapter3/"), std::string::npos) << "scene " << index << " is a chapter 3 level";
        content::LevelDoc level = lib.readLevelAt(index);
        ASSERT_FALSE(level.solution.empty());
        EXPECT_EQ(int(level.solution.size()), level.par);

        HeadlessHost host;
        host.engine().setSceneList(lib.sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
        ASSERT_EQ(app::runScript(host, scriptOf(level.solution, level.solution.size()), entry.file), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(std::to_string(index + 1) + "isLocked"), 1) << "not won";
        EXPECT_GE(host.store().getInt(std::to_string(index) + "star"), 1) << "not won";
    }
}

TEST(Chapter3, TheHalloweenBossIsBeatenAtItsSecondSwitchAndTheEndingLeadsToTheMainMenu) {
    auto& lib = library();
    content::LevelDoc level = lib.readLevelAt(63);
    ASSERT_FALSE(level.solution.empty());
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(63));
    host.frames(5);
    // The last swipe steps on the second switch.
    ASSERT_EQ(app::runScript(host, scriptOf(level.solution, level.solution.size() - 1), level.file), "");
    EXPECT_EQ(host.engine().findAllWithTag("Player").size(), 1u) << "alive before the last switch";
    EXPECT_FALSE(host.engine().find("Ending")) << "the ending waits for the second switch";
    ASSERT_EQ(app::runScript(host, "swipe " + level.solution.back() + "\nrealwait 1.5", level.file), "");
    SceneObject* ending = host.engine().find("Ending");
    ASSERT_TRUE(ending) << "the ending video shows a second after the boss is beaten";
    EXPECT_TRUE(ending->get<VideoPlayer>()->playing());
    EXPECT_EQ(host.engine().activeSceneIndex(), 63);
    host.run(6);
    EXPECT_EQ(host.engine().activeSceneIndex(), 0) << "the video's end opens the main menu";
}

TEST(Chapter3, OneSwipeShortOfTheStoredSwipesDoesNotWin) {
    auto& lib = library();
    for (int index : {50, 57, 62}) {
        content::LevelDoc level = lib.readLevelAt(index);
        SCOPED_TRACE(level.file);
        ASSERT_GE(level.solution.size(), 2u);
        HeadlessHost host;
        host.engine().setSceneList(lib.sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
        ASSERT_EQ(app::runScript(host, scriptOf(level.solution, level.solution.size() - 1), level.file), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(std::to_string(index) + "star"), 0);
    }
}
