// The game's first level teaches its first swipe: a hand slides the way of
// the fewest-swipe line's first swipe, over and over, until the player's
// swipe or arrow key moves the characters. No other level has it.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "hosts/headless/headless_host.h"
#include "level/swipe_hand.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "real_content.h"

using namespace zubo;

namespace {

using e2e::library;

struct Level {
    HeadlessHost host;
    explicit Level(int index) {
        host.engine().setSceneList(library().sceneEntries());
        EXPECT_TRUE(host.engine().loadSceneNow(0));
        host.frames(3);
        EXPECT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
    }
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    SwipeHand* hand() { return host.engine().findObjectOfType<SwipeHand>(); }
    Vec3 handAt() { return hand()->hand->transform().position(); }
    float handAlpha() { return hand()->hand->getInChildren<Sprite>(true)->color.a; }
};

TEST(SwipeHand, ShowsTheFirstSwipeOfTheStoredLineAgainAndAgain) {
    Level level(1);
    ASSERT_TRUE(level.hand());
    EXPECT_EQ(level.hand()->swipe, library().readLevelAt(1).solution.front());
    const Vec3 start = level.hand()->transform().position();
    const Vec3 blue = level.host.engine().findWithTag("Player")->transform().position();
    EXPECT_NEAR(start.x, blue.x, 1e-4);
    EXPECT_NEAR(start.y, blue.y, 1e-4);
    // Mid-slide it is seen, on its way right along Blue's row; between two
    // showings it rests unseen; then it comes again.
    level.play("realwait 0.75");
    EXPECT_GT(level.handAt().x, start.x + 1);
    EXPECT_NEAR(level.handAt().y, start.y, 1e-4);
    EXPECT_FLOAT_EQ(level.handAlpha(), 1);
    level.play("realwait 1.2");
    EXPECT_FLOAT_EQ(level.handAlpha(), 0);
    level.play("realwait 1.2");
    EXPECT_FLOAT_EQ(level.handAlpha(), 1);
}

TEST(SwipeHand, GoesAtTheFirstSwipeOrArrowKeyThatMovesTheCharacters) {
    for (const char* first : {"swipe right", "key right", "key down"}) {
        Level level(1);
        level.play("realwait 0.5\nswipe left\nrealwait 0.5");
        ASSERT_TRUE(level.hand()) << "a swipe into the wall moves nothing: the hand keeps showing the way";
        level.play(std::string(first) + "\nrealwait 0.5");
        EXPECT_FALSE(level.hand()) << first;
    }
}

TEST(SwipeHand, OnlyTheFirstLevelHasIt) {
    for (int index : {2, 3, 22, 43}) {
        Level level(index);
        EXPECT_FALSE(level.hand()) << "scene " << index;
    }
}

}  // namespace
