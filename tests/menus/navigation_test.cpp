/*
 * Calls the menu handlers of UImanager directly and checks which scene becomes active, how many
 * hearts remain and what the key store holds. A test gets its manager from at() or
 * levelMenuWithIntros(), which start the global state with a given number of hearts, then calls a
 * handler and runs a frame. The frame matters because the scene change shows up only after it,
 * while a spent heart is already gone when the handler returns. The store outlives scene loads, so
 * keys written in one step still count in the next. The last test covers PlayVideoClip, which ties
 * a panel to a video.
 */
#include "menus/play_video_clip.h"
#include "menus/ui_manager.h"

#include "menu_fixture.h"
#include "platform/saved_data.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

class Navigation : public MenuTest {
protected:
    // Scene `index` of the list, with `life` hearts.
    UImanager& at(int index, int life) {
        // The returned manager belongs to the scene loaded here. After a further load, fetch the
        // new one through ui() instead of keeping the old reference.
        useSceneList();
        startGlobal(life);
        h.engine().loadSceneNow(index);
        h.frame();
        return ui();
    }
    // The current scene must hold an object named "UI" with a UImanager on it, since the lookup is
    // dereferenced as it comes.
    UImanager& ui() { return *h.object("UI").get<UImanager>(); }

    // A level menu whose UImanager has the three intro videos and the skip panel.
    UImanager& levelMenuWithIntros(int life) {
        useSceneList();
        startGlobal(life);
        h.scene([](Engine& e) {
            auto& panel = e.create("IntroPanel");
            // Hidden at the start, so a visible panel in a test can only come from an intro being
            // started.
            panel.setActive(false);
            auto& ui = e.create("UI").add<UImanager>();
            ui.panel = &panel;
            // The first element names std::pair and fixes the list's element type; the braced ones
            // after it are converted to that type.
            for (auto [field, name] : {std::pair{&ui.vp1, "vp1"}, {&ui.vp2, "vp2"}, {&ui.vp3, "vp3"}}) {
                auto& vp = e.create(name).add<VideoPlayer>();
                // Three seconds: waiting 1 s lands in the middle of the intro, waiting 3.05 s
                // lands just past its end.
                vp.length = 3;
                *field = &vp;
            }
        });
        h.frame();
        return ui();
    }
};

TEST_F(Navigation, LockedLevelStartDoesNothing) {
    // The case without a key has to come first, because the store keeps what later rounds write.
    // The values 0 and 2 show that a key which exists but is not 1 still means locked.
    for (int value : {-1, 0, 2}) {  // -1: no key at all
        auto& ui = at(0, 5);
        if (value >= 0) h.store().setInt(keys::levelOpen(7), value);
        ui.LoadScene(7);
        h.frame();
        EXPECT_EQ(activeScene(), 0) << value;
        EXPECT_EQ(global().life, 5) << value;
    }
}

TEST_F(Navigation, OpenLevelStartSpendsAHeart) {
    // One heart pays for exactly one start, so the second attempt below fails for lack of hearts
    // and not because of the lock.
    auto& ui = at(0, 1);
    h.store().setInt(keys::levelOpen(7), 1);
    ui.LoadScene(7);
    EXPECT_EQ(global().life, 0);
    h.frame();
    EXPECT_EQ(activeScene(), 7);

    h.engine().loadSceneNow(0);
    // The local `ui` belongs to the scene that was left, so the manager of the reloaded menu is
    // looked up again.
    this->ui().LoadScene(7);
    h.frame();
    EXPECT_EQ(activeScene(), 0) << "no heart: no start";
    EXPECT_EQ(global().life, 0);
}

TEST_F(Navigation, IntroSkipOrEndSpendsOneHeartAndStartsTheChapterAndIsNotPlayedAgain) {
    struct Case {
        int chapter;
        bool skip;
    };
    // A named array: built with sanitizers, GCC 12 read the cases of a braced
    // list in this loop as garbage (UBSan saw chapter 21963 index an array of 3).
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {0, false}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter + 1) + (c.skip ? " skipped" : " to its end"));
        auto& ui = levelMenuWithIntros(3);
        VideoPlayer* vp[3] = {ui.vp1.get(), ui.vp2.get(), ui.vp3.get()};
        // These arrays and `vp` share the zero-based chapter index, while the key for a seen intro
        // counts from 1. Chapter index 1 therefore means LoadScene22, vp2 and chapterIntroSeen(2).
        void (UImanager::*start[3])() = {&UImanager::LoadScene1, &UImanager::LoadScene22, &UImanager::LoadScene43};
        void (UImanager::*skip[3])() = {&UImanager::OnChapter1VideoSkipped, &UImanager::OnChapter2VideoSkipped,
                                        &UImanager::OnChapter3VideoSkipped};
        (ui.*start[c.chapter])();
        EXPECT_TRUE(ui.panel->activeSelf());
        EXPECT_TRUE(vp[c.chapter]->playing());
        EXPECT_EQ(global().life, 3) << "the heart goes when the level starts";
        if (c.skip) {
            h.seconds(1);
            (ui.*skip[c.chapter])();
            (ui.*skip[c.chapter])();  // a second press in the same frame
            // Two presses take the hearts from 3 to 2, not to 1. This is checked before the frame,
            // while the menu that received both presses is still loaded.
            EXPECT_EQ(global().life, 2);
            h.frame();
        } else {
            h.seconds(3.05);  // the video's end event loads at the end of its frame
        }
        EXPECT_EQ(global().life, 2);
        EXPECT_EQ(activeScene(), UImanager::kChapterFirst[c.chapter]);

        // Seen once: the next start goes straight to the level, for its heart.
        const std::string seen = keys::chapterIntroSeen(c.chapter + 1);
        EXPECT_EQ(h.store().getInt(seen), 1);
        // Rebuilding the menu sets the hearts back to 3, so the 2 expected below is the price of
        // this second start alone.
        auto& again = levelMenuWithIntros(3);
        VideoPlayer* vpAgain[3] = {again.vp1.get(), again.vp2.get(), again.vp3.get()};
        (again.*start[c.chapter])();
        EXPECT_FALSE(again.panel->activeSelf());
        EXPECT_EQ(vpAgain[c.chapter]->plays, 0);
        EXPECT_EQ(global().life, 2);
        h.frame();
        EXPECT_EQ(activeScene(), UImanager::kChapterFirst[c.chapter]);
        // Each chapter appears twice in the cases, skipped and played to its end. Without this
        // reset the second round would find the intro already seen and never show the panel.
        h.store().setInt(seen, 0);
    }
}

TEST_F(Navigation, IntroEndAfterASkipSpendsNothingMore) {
    auto& ui = levelMenuWithIntros(3);
    ui.LoadScene22();
    ui.OnChapter2VideoSkipped();
    // The end event is raised by hand in the same frame as the skip, before the menu is replaced.
    // A second charge would leave 1 heart.
    ui.OnChapter2VideoFinished(ui.vp2);
    EXPECT_EQ(global().life, 2);
    h.frame();
    EXPECT_EQ(activeScene(), 22);
}

TEST_F(Navigation, IntroWithoutHeartsShowsNothing) {
    // With no hearts the start is refused before the intro, so nobody watches a video for a level
    // that cannot start.
    auto& ui = levelMenuWithIntros(0);
    ui.LoadScene1();
    EXPECT_FALSE(ui.panel->activeSelf());
    EXPECT_EQ(ui.vp1->plays, 0);
}

TEST_F(Navigation, NextLevel) {
    struct Case {
        int from;
        std::string to;
    };
    // Chapters 2 and 3 bought: their level menus follow the chapters before.
    h.store().setInt(keys::kChapter2Bought, 1);
    h.store().setInt(keys::kChapter3Bought, 1);
    // 5, 20 and 43 lie inside a chapter and lead to the next level. 21 and 42 end a chapter and
    // lead to the following chapter's menu, and after 63 there is no further level.
    const Case cases[] = {{5, "Level6"},
                          {20, "Level21"},
                          {21, "Chapter2LevelsMenu"},
                          {42, "Chapter3LevelsMenu"},
                          {43, "Level44"},
                          {63, "MainMenu"}};
    for (const auto& c : cases) {
        auto& ui = at(c.from, 4);
        h.engine().setTimeScale(0);  // the result pop-up froze the level
        ui.NextLevelButton();
        h.frame();
        EXPECT_EQ(activeName(), c.to) << "from " << c.from;
        // Moving on costs no heart, unlike starting a level from a menu or retrying it.
        EXPECT_EQ(global().life, 4) << "from " << c.from;
    }
}

TEST_F(Navigation, NextLevelAfterAChapterNeverPassesTheNextChaptersLock) {
    // The level menu starts its first level unchecked, so a closed chapter's
    // menu is reached only through the main menu's chapter panel.
    for (int from : {21, 42}) {
        auto& ui = at(from, 4);
        ui.NextLevelButton();
        h.frame();
        EXPECT_EQ(activeName(), "MainMenu") << "from " << from << ", nothing bought, no stars";
    }

    // The main menu found chapter 2 open by its stars (chapter 3 still closed).
    h.store().setInt(keys::levelStars(1), 3);
    h.scene([](Engine& e) {
        auto& s = e.create("Menu").add<ChapterStarScript>();
        s.chapter2Need = 3;
        s.chapter3Need = 3;
    });
    // The script runs in this frame, while its scene is still loaded. at() then replaces that
    // scene, so what the script found has to outlive it for NextLevelButton to use it.
    h.frame();
    at(21, 4).NextLevelButton();
    h.frame();
    EXPECT_EQ(activeName(), "Chapter2LevelsMenu");
    at(42, 4).NextLevelButton();
    h.frame();
    EXPECT_EQ(activeName(), "MainMenu");

    // Erasing every key closes the chapters again.
    ui().ResetDataButton();
    at(21, 4).NextLevelButton();
    h.frame();
    EXPECT_EQ(activeName(), "MainMenu");
}

TEST_F(Navigation, RetrySpendsAHeartAndReloadsTheLevel) {
    auto& ui = at(12, 2);
    ui.ResetButton();
    EXPECT_EQ(global().life, 1);
    h.frame();
    EXPECT_EQ(activeScene(), 12);
    // The active scene is number 12 before and after, so the manager's new address is what tells a
    // reload from nothing happening.
    EXPECT_NE(&ui, &this->ui()) << "a new copy of the scene";

    global().life = 0;
    UImanager& again = this->ui();
    again.ResetButton();
    h.frame();
    EXPECT_EQ(global().life, 0);
    EXPECT_EQ(&again, &this->ui()) << "no heart: the scene stays";
}

TEST_F(Navigation, LevelMenusRestoreTheTimeScale) {
    auto& ui = at(30, 4);
    h.engine().setTimeScale(0);
    ui.Chapter3LevelsMenu();
    h.frame();
    EXPECT_EQ(activeName(), "Chapter3LevelsMenu");
    EXPECT_FLOAT_EQ(h.time().timeScale, 1);
    this->ui().MainMenu();
    h.frame();
    EXPECT_EQ(activeScene(), 0);
}

TEST_F(Navigation, ResetDeletesEveryKeyWhileTheHeartsInMemoryStay) {
    auto& ui = at(0, 6);
    h.store().setInt(keys::kTotalCoins, 120);
    h.store().setInt(keys::levelOpen(2), 1);
    h.store().setInt(keys::levelStars(1), 3);
    h.store().setString(keys::kLanguage, "persian");
    // Stores the heart count next to the one in memory, so the test can show the key going while
    // global().life keeps its 6.
    h.store().setInt(keys::kLife, 6);
    ui.ResetDataButton();
    EXPECT_EQ(h.store().dumpJson(), "{}");
    EXPECT_EQ(global().life, 6);
    h.frame();
    EXPECT_EQ(activeScene(), 0) << "the scene is not reloaded";
}

TEST_F(Navigation, QuitAsksTheDeviceToQuit) {
    at(0, 1).QuitGame();
    EXPECT_EQ(h.app().quits, 1);
}

TEST_F(Navigation, PlayVideoClipShowsItsPanelWhileTheVideoPlays) {
    h.scene([](Engine& e) {
        auto& panel = e.create("Panel");
        panel.setActive(false);
        auto& o = e.create("Video");
        // The clip component is given just the panel; the player it drives sits on the same
        // object.
        o.add<VideoPlayer>().length = 2;
        o.add<PlayVideoClip>().panel = &panel;
    });
    h.frame();
    auto& clip = *h.object("Video").get<PlayVideoClip>();
    auto& vp = *h.object("Video").get<VideoPlayer>();
    clip.PlayVideo();
    EXPECT_TRUE(clip.panel->activeSelf());
    EXPECT_TRUE(vp.playing());
    h.seconds(2.05);
    EXPECT_FALSE(vp.playing());
    EXPECT_FALSE(clip.panel->activeSelf());

    clip.PlayVideo();
    // Half a second into a two-second video, so the panel closes because of StopVideo and not
    // because the video ended.
    h.seconds(0.5);
    clip.StopVideo();
    EXPECT_FALSE(vp.playing());
    EXPECT_FALSE(clip.panel->activeSelf());
}

}  // namespace
