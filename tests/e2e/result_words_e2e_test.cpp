// The words around the numbers, on the real content: the result pop-up's
// title follows the stars and names what it counts, the level's timer says
// that it counts down, and the hearts bar says when the hearts are full.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "core/global_control.h"
#include "hosts/headless/headless_host.h"
#include "level/level_time_script.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "real_game.h"

using namespace zubo;

namespace {

using e2e::library;

struct Game : e2e::RealGame {
    // The label at `path` from a root object ("/Canvas/Result/Won"), shown or not.
    std::string text(const std::string& path) {
        for (SceneObject* o : host.engine().allObjects()) {
            std::string at = "/" + o->name();
            for (const Transform* p = o->transform().parent(); p; p = p->parent())
                at = "/" + p->object().name() + at;
            if (at == path && o->get<TextLabel>()) return o->get<TextLabel>()->text;
        }
        return "no label " + path;
    }
    // Level 1 won after `secondsFirst` of the budget are gone.
    void winLevel1(int secondsLeft) {
        open(1);
        host.engine().findObjectOfType<LevelTimeScript>()->LevelTime = secondsLeft;
        play("swipe right\nrealwait 1\nswipe down\nrealwait 3");
    }
};

TEST(ResultWords, TheTitleFollowsTheStarsAndNoneIsNoPraise) {
    struct Case {
        int secondsLeft;
        const char* english;
        const char* persian;
    };
    for (const Case& c : {Case{60, "Perfect!", "بی‌نقص!"}, Case{40, "Great!", "عالی!"},
                          Case{20, "Good", "خوب بود"}, Case{1, "Level complete", "مرحله تمام شد"}}) {
        Game g;
        g.winLevel1(c.secondsLeft);
        EXPECT_EQ(g.text("/Canvas/Result/Won"), c.english) << c.secondsLeft << " seconds left";
        EXPECT_EQ(g.text("/Canvas/Result/Won Fa"), c.persian) << c.secondsLeft << " seconds left";
    }
}

TEST(ResultWords, ThePopUpNamesItsNumbers) {
    Game g;
    g.winLevel1(60);
    EXPECT_EQ(g.text("/Canvas/Result/Time Caption En"), "Time used");
    EXPECT_EQ(g.text("/Canvas/Result/Coins Caption En"), "Coins");
    EXPECT_EQ(g.text("/Canvas/Result/Coins Earned"), "+0 this level");
    EXPECT_EQ(g.text("/Canvas/Result/Coins Earned Fa"), "+۰ در این مرحله");
}

TEST(ResultWords, TheTimerSaysItCountsDownAndTheHeartsBarSaysFull) {
    Game g;
    g.open(1);
    EXPECT_EQ(g.text("/Canvas/Time Left"), "Time left");
    g.open(g.host.engine().sceneIndexOf("Chapter1LevelsMenu"));
    g.host.frames(2);
    EXPECT_EQ(g.text("/Canvas/Heart Bar/Refill En"), "Full");
    GlobalControl::Instance->LoseHeart();
    g.host.frames(2);
    EXPECT_NE(g.text("/Canvas/Heart Bar/Refill En"), "Full");
}

}  // namespace
