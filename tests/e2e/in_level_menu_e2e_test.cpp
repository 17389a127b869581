// The in-level menu of the real level frame, headless: a pause freezes the
// level and a resume lets it go on; a retry spends a heart and starts the
// level again, and with no heart left it only says so.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "core/global_control.h"
#include "hosts/headless/headless_host.h"
#include "level/level_time_script.h"
#include "platform/engine.h"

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

struct Level {
    HeadlessHost host;
    explicit Level(int index) {
        host.engine().setSceneList(library().sceneEntries());
        // Through the main menu, so the hearts live as they do in play.
        EXPECT_TRUE(host.engine().loadSceneNow(0));
        host.frames(3);
        EXPECT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
    }
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    float timeScale() { return host.engine().time().timeScale; }
    Vec3 blue() { return host.engine().find("Blue Ray")->transform().position(); }
    int secondsLeft() { return host.engine().findObjectOfType<LevelTimeScript>()->LevelTime; }
};

}  // namespace

TEST(InLevelMenu, PauseFreezesTheLevelAndResumeLetsItGoOn) {
    Level L(3);
    const Vec3 start = L.blue();
    L.play("press Pause\nrealwait 0.5");
    EXPECT_FLOAT_EQ(L.timeScale(), 0);
    const int left = L.secondsLeft();
    L.play("realwait 3\nswipe right\nrealwait 1");
    EXPECT_EQ(L.secondsLeft(), left) << "the timer stands still under the pause panel";
    EXPECT_FLOAT_EQ(L.blue().x, start.x) << "nothing moves while paused";
    L.play("press Resume\nrealwait 0.5");
    EXPECT_FLOAT_EQ(L.timeScale(), 1);
    L.play("realwait 2.2");
    EXPECT_LT(L.secondsLeft(), left) << "the timer runs again";
}

TEST(InLevelMenu, RetryWithOneHeartRestartsWithNoneAndThenOnlySaysSo) {
    Level L(3);
    ASSERT_TRUE(GlobalControl::Instance);
    GlobalControl::Instance->life = 1;
    const Vec3 start = L.blue();
    L.play("swipe down\nrealwait 0.5");
    ASSERT_NE(L.blue().y, start.y) << "the level is under way before the retry";
    L.play("press Pause\nrealwait 0.5\npress Retry\nrealwait 0.5\npress Retry Yes\nframes 3");
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 3);
    EXPECT_EQ(GlobalControl::Instance->life, 0);
    EXPECT_FLOAT_EQ(L.blue().y, start.y) << "the level started again";
    EXPECT_FLOAT_EQ(L.timeScale(), 1);

    L.play("press Pause\nrealwait 0.5\npress Retry\nrealwait 0.5\npress Retry Yes\nrealwait 0.5");
    EXPECT_EQ(GlobalControl::Instance->life, 0);
    EXPECT_FLOAT_EQ(L.timeScale(), 0) << "the level waits under the retry question";
    SceneObject* note = L.host.engine().find("Panel Not Enough (Heart)");
    ASSERT_TRUE(note);
    EXPECT_GT(note->transform().localScale().x, 0.5f) << "the no-hearts note shows";
    L.play("press Retry No\nrealwait 0.5\npress Resume\nrealwait 0.5");
    EXPECT_FLOAT_EQ(L.timeScale(), 1);
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 3);
}
