// The words around the numbers, on the real content: the result pop-up's
// title follows the stars and names what it counts, the level's timer says
// that it counts down (and when the time is out), and the hearts bar says when the hearts are full.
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
    // Level 1 won with `stars`: the clock set `above` seconds over that
    // count's threshold (0 stars: one second left, gone by the win).
    void winLevel1(int stars, int above = 10) {
        open(1);
        auto* timer = host.engine().findObjectOfType<LevelTimeScript>();
        const int threshold[] = {0, timer->OneStar, timer->TwoStars, timer->ThreeStars};
        timer->LevelTime = stars == 0 ? 1 : threshold[stars] + above;
        play("swipe right\nrealwait 1.5\nswipe down\nrealwait 3");
    }
};

TEST(ResultWords, TheTitleFollowsTheStarsAndNoneIsNoPraise) {
    struct Case {
        int stars;
        const char* english;
        const char* persian;
    };
    for (const Case& c : {Case{3, "Perfect!", "بی‌نقص!"}, Case{2, "Great!", "عالی!"}, Case{1, "Good", "خوب بود"},
                          Case{0, "Level complete", "مرحله تمام شد"}}) {
        Game g;
        g.winLevel1(c.stars);
        EXPECT_EQ(g.text("/Canvas/Result/Won"), c.english) << c.stars << " stars";
        EXPECT_EQ(g.text("/Canvas/Result/Won Fa"), c.persian) << c.stars << " stars";
    }
}

TEST(ResultWords, ThePopUpNamesItsNumbers) {
    Game g;
    g.winLevel1(3);
    EXPECT_EQ(g.text("/Canvas/Result/Time Caption En"), "Time used");
    EXPECT_EQ(g.text("/Canvas/Result/Coins Caption En"), "Coins");
    EXPECT_EQ(g.text("/Canvas/Result/Coins Earned"), "+0 this level");
    EXPECT_EQ(g.text("/Canvas/Result/Coins Earned Fa"), "+۰ در این مرحله");
}

TEST(ResultWords, TheTimerSaysItCountsDownAndTheHeartsBarSaysFull) {
    Game g;
    g.open(1);
    EXPECT_EQ(g.text("/Canvas/Time Left"), "Time left");
    g.host.engine().findObjectOfType<LevelTimeScript>()->LevelTime = 1;
    g.play("key right\nrealwait 1.5");
    SceneObject* up = g.host.engine().find("Time Up En");
    ASSERT_TRUE(up) << "the time is out and the timer does not say so";
    EXPECT_EQ(up->get<TextLabel>()->text, "Time's up: finish for no stars");
    EXPECT_FALSE(g.host.engine().find("Time Left")) << "the line takes the seconds' place";
    g.open(g.host.engine().sceneIndexOf("Chapter1LevelsMenu"));
    g.host.frames(2);
    EXPECT_EQ(g.text("/Canvas/Heart Bar/Refill En"), "Full");
    GlobalControl::Instance->LoseHeart();
    g.host.frames(2);
    EXPECT_NE(g.text("/Canvas/Heart Bar/Refill En"), "Full");
}

}  // namespace
