/*
 * Tests the creatures: characters that face their movement or a drag, ladybugs and spiders that
 * walk a route, a fish that speeds up when touched and a pupil that follows a target. Creatures
 * reads facing and played states from an animation player, and Walkers adds a ladybug with a route
 * of places. Most checks rest on timing: at 0.02 s a frame and a speed of 1, seconds walked equal
 * units covered. The scenes are built anew by each helper call, so pointers into them are taken
 * again each time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actor_scene.h"
#include "actors/eye_movement.h"
#include "actors/fish_script.h"
#include "actors/guy_script.h"
#include "actors/lady_bug_script.h"
#include "actors/spider_script.h"

using namespace zubo;

namespace {

class Creatures : public zubo::testing::ActorScene {
protected:
    // Which facing booleans are on, as "rlud" letters.
    static std::string facing(const AnimationPlayer& a) {
        std::string s;
        if (a.GetBool("right")) s += 'r';
        if (a.GetBool("left")) s += 'l';
        if (a.GetBool("up")) s += 'u';
        if (a.GetBool("down")) s += 'd';
        return s;
    }
    // Counts starts of a state, so the same state played again adds one.
    static int count(const AnimationPlayer& a, const std::string& state) {
        return int(std::count(a.played().begin(), a.played().end(), state));
    }
    // A character with a GuyScript on its own, after its first frame; its animation player.
    AnimationPlayer& guy() {
        AnimationPlayer* anim = nullptr;
        h.scene([&](Engine& e) {
            auto& guy = e.create("Guy");
            anim = &animator(guy, {"Idle"});
            guy.add<GuyScript>();
        });
        h.frame();
        return *anim;
    }
};

TEST_F(Creatures, CharacterFacesItsMovementHorizontalFirst) {
    struct Case {
        Vec2 step;
        std::string want;
    };
    // Horizontal wins by being there, not by being larger: (-0.5, -2) faces left although it moves
    // four times as far down.
    const Case cases[] = {{{1, 0}, "r"}, {{-1, 0}, "l"}, {{0, 1}, "u"}, {{0, -1}, "d"},
                          {{1, 1}, "r"}, {{-0.5f, -2}, "l"}, {{0, 0}, ""}};
    for (const auto& c : cases) {
        AnimationPlayer* anim = &guy();
        anim->SetBool("up", true);  // left over from earlier: standing still clears it
        walk(h.object("Guy"), c.step, 1);
        EXPECT_EQ(facing(*anim), c.want) << c.step.x << "," << c.step.y;
    }
}

TEST_F(Creatures, DragTurnsTheCharacterUntilReleased) {
    AnimationPlayer* anim = &guy();
    h.input().pressPointer({500, 500});
    h.frame();
    h.input().movePointer({499, 500});  // one pixel is enough
    h.frame();
    EXPECT_EQ(facing(*anim), "l");
    // 20 across and 100 down from the press: in a drag the longer extent decides, unlike in
    // movement, where horizontal comes first.
    h.input().movePointer({520, 400});
    h.frame();
    EXPECT_EQ(facing(*anim), "d");
    // Equal extents change nothing: the still character faces nowhere.
    h.input().movePointer({540, 540});
    h.frame();
    // Shows that a drag is measured from the press at (500, 500), 40 by 40 here. From the last
    // pointer position it would be 20 by 140 and face up.
    EXPECT_EQ(facing(*anim), "");
    // The pointer ends 60 right and 40 up from the press, which would mean right; once released,
    // the step upwards decides.
    h.input().releasePointer({560, 540});
    walk(h.object("Guy"), {0, 1}, 1);
    EXPECT_EQ(facing(*anim), "u");
    h.frame();
    EXPECT_EQ(facing(*anim), "");
}

class Walkers : public Creatures {
protected:
    // A ladybug at `at` walking at 1 unit per second between the given places.
    LadyBugScript& ladybug(Vec2 at, std::vector<Vec2> places, std::vector<float> stops) {
        LadyBugScript* bug = nullptr;
        h.scene([&](Engine& e) {
            auto& o = e.create("Bug");
            o.transform().setPosition(at);
            bugAnim = &animator(o, {"LadyBug Walk", "LadyBug Idle"});
            bug = &o.add<LadyBugScript>();
            for (size_t i = 0; i < places.size(); ++i) {
                auto& p = e.create("Place" + std::to_string(i));
                p.transform().setPosition(places[i]);
                bug->Places.push_back(&p);
            }
            // Runs parallel to Places: stops[i] is the wait at places[i], in seconds.
            bug->stopTime = stops;
            bug->speed = 1;
        });
        return *bug;
    }
    Vec2 bugAt() { return h.object("Bug").transform().position().xy(); }
    AnimationPlayer* bugAnim = nullptr;
};

TEST_F(Walkers, StartingOnThePlaceStopsThereFirstAndIdlesOnlyAboveOneSecond) {
    ladybug({0, 0}, {{0, 0}, {3, 0}}, {1.01f, 0});
    EXPECT_TRUE(bugAnim->isPlaying("LadyBug Idle"));  // no walking first
    EXPECT_FALSE(bugAnim->hasPlayed("LadyBug Walk"));
    h.seconds(1.0);
    EXPECT_EQ(bugAt(), Vec2(0, 0));
    h.seconds(0.1);
    EXPECT_TRUE(bugAnim->isPlaying("LadyBug Walk"));

    // A stop of exactly 1 second still waits but does not idle. After 1.5 s the bug has walked for
    // about half a second, well past 0.3.
    ladybug({0, 0}, {{0, 0}, {3, 0}}, {1, 0});
    h.seconds(1.5);
    EXPECT_FALSE(bugAnim->hasPlayed("LadyBug Idle"));
    EXPECT_GT(bugAt().x, 0.3f);
}

TEST_F(Walkers, WalksTheLoopTurningToItsDirection) {
    // The legs are 2, 2 and about 2.83 units long, so at speed 1 the bug turns at about 2, 4 and
    // 6.8 s. The checks at about 2.1, 4.1 and 7.1 s fall just after a turn or within a leg.
    auto& bug = ladybug({0, 0}, {{2, 0}, {2, 2}, {0, 0}}, {0, 0, 0});
    h.frame();
    EXPECT_FLOAT_EQ(h.object("Bug").transform().rotation(), -90);
    h.seconds(2.1);
    EXPECT_FLOAT_EQ(h.object("Bug").transform().rotation(), 0);  // up towards place 1
    h.seconds(2.0);
    // Back to the start diagonally, left and down: horizontal wins.
    EXPECT_FLOAT_EQ(h.object("Bug").transform().rotation(), 90);
    h.seconds(3.0);
    EXPECT_LT(bugAt().y, 0.5f);  // round again towards place 0
    EXPECT_FLOAT_EQ(h.object("Bug").transform().rotation(), -90);
    EXPECT_EQ(h.object("Bug").transform().position().z, 0);
    (void)bug;
}

TEST_F(Walkers, SinglePlaceWaitsAgainAndAgain) {
    // The walk takes 1 s and each stop 1.5 s, so idling starts at about 1, 2.5 and 4 s: three
    // times by 4.3 s.
    ladybug({0, 0}, {{1, 0}}, {1.5f});
    h.seconds(1.1);  // arrived, idling
    EXPECT_EQ(bugAt(), Vec2(1, 0));
    EXPECT_TRUE(bugAnim->isPlaying("LadyBug Idle"));
    h.seconds(3.2);
    EXPECT_EQ(count(*bugAnim, "LadyBug Idle"), 3);
    EXPECT_EQ(bugAt(), Vec2(1, 0));
    const float rot = h.object("Bug").transform().rotation();
    // Still within the third stop, which lasts until about 5.5 s.
    h.seconds(0.5);
    EXPECT_FLOAT_EQ(h.object("Bug").transform().rotation(), rot);  // standing keeps its turn
}

TEST_F(Walkers, PauseHaltsWalkingButAStopRunsOnInRealTime) {
    ladybug({0, 0}, {{0, 0}, {5, 0}}, {2, 0});
    h.seconds(1.0);
    engine().setTimeScale(0);
    // 1 s played and 1.5 s paused make 2.5 s of real time. In game time half the stop would still
    // be left and the bug would idle.
    h.seconds(1.5);  // the 2-second stop ends during the pause
    EXPECT_TRUE(bugAnim->isPlaying("LadyBug Walk"));
    EXPECT_EQ(bugAt(), Vec2(0, 0));  // and the walk does not advance
    engine().setTimeScale(1);
    h.seconds(1.0);
    const float x = bugAt().x;
    EXPECT_GT(x, 0.9f);
    engine().setTimeScale(0);
    h.seconds(1.0);
    EXPECT_EQ(bugAt().x, x);
}

TEST_F(Walkers, DisablingAndEnablingStartsTheWalkAgainFromPlaceZero) {
    ladybug({0, 0}, {{0, 0}, {4, 0}}, {0, 0});
    // The bug is now about halfway to place 1, so going on from here would raise x, and only a
    // fresh start lowers it.
    h.seconds(2.0);
    SceneObject& o = h.object("Bug");
    o.setActive(false);
    h.seconds(1.0);
    const float x = o.transform().position().x;
    o.setActive(true);
    h.seconds(0.5);
    EXPECT_LT(o.transform().position().x, x);  // back towards place 0
}

TEST_F(Walkers, SpiderSaysHelloWhenEnabledAndWalksWithoutAnimation) {
    // No animation player is added, and the last check makes sure that this logs no error.
    h.scene([&](Engine& e) {
        auto& o = e.create("Spider");
        auto& s = o.add<SpiderScript>();
        auto& p = e.create("Place");
        p.transform().setPosition({0, -2});
        s.Places.push_back(&p);
        s.stopTime = {0};
        s.speed = 2;
    });
    EXPECT_TRUE(logged("hello"));
    // Two units at speed 2 take 1 s: this is halfway down, and the next check comes 0.1 s after
    // arrival.
    h.seconds(0.5);
    EXPECT_FLOAT_EQ(h.object("Spider").transform().rotation(), -180);
    h.seconds(0.6);
    EXPECT_EQ(h.object("Spider").transform().position().xy(), Vec2(0, -2));
    EXPECT_FALSE(anyError());
}

// With no places and no stop times there is nothing to index, and the walker must stay where it
// is.
TEST_F(Walkers, EmptyPlacesWalkNowhere) {
    h.scene([&](Engine& e) { e.create("Spider").add<SpiderScript>().speed = 2; });
    h.seconds(0.5);
    EXPECT_EQ(h.object("Spider").transform().position().xy(), Vec2(0, 0));
}

TEST_F(Creatures, FishBurstsForPlayersAndSlowsInAHundredAndFortySteps) {
    FishScript* fish = nullptr;
    AnimationPlayer* anim = nullptr;
    h.scene([&](Engine& e) {
        auto& o = box(e, "Fish", {0, 0}, true);
        fish = &o.add<FishScript>();
        anim = &animator(e.create("Body", &o), {"Swim"});  // found on a child
        box(e, "Guy", {3, 0}, false, "guys");
        box(e, "Blue", {-3, 0}, false, "Player");
    });
    h.frame();
    // A "guys" character touches the fish first and must leave its speed at 1; the burst is for
    // "Player" alone.
    h.object("Guy").transform().setPosition({0, 0});
    h.frame();
    EXPECT_EQ(anim->speed, 1);
    h.object("Blue").transform().setPosition({0, 0});
    h.frame();  // the burst, then the first slow-down step of the frame
    EXPECT_TRUE(fish->slowingDown());
    // The speed falls from 8 to 1 by 0.05 a step, so 7 / 0.05 = 140 steps. One is done and 138
    // more make 139, which leaves it just above 1.
    h.frames(138);
    EXPECT_TRUE(fish->slowingDown());
    EXPECT_GT(anim->speed, 1);
    h.frame();  // the 140th
    EXPECT_FALSE(fish->slowingDown());
    EXPECT_EQ(anim->speed, 1);

    // Touched again mid slow-down: back to 8.
    h.object("Blue").transform().setPosition({-3, 0});
    // A frame apart ends the touch, so that coming back counts as a new one.
    h.frame();
    h.object("Blue").transform().setPosition({0, 0});
    h.frames(20);
    h.object("Blue").transform().setPosition({-3, 0});
    h.frame();
    h.object("Blue").transform().setPosition({0, 0});
    h.frame();
    // One step below a full burst. Without a new burst the speed would be near 6.9 after some
    // twenty steps.
    EXPECT_FLOAT_EQ(anim->speed, 8 - 0.05f);
}

TEST_F(Creatures, PupilStaysInItsSquareAndFollowsInItsSocketsSpace) {
    EyeMovement* eye = nullptr;
    h.scene([&](Engine& e) {
        auto& socket = e.create("Socket");
        // Away from the origin, so that mixing up local and world positions shows.
        socket.transform().setPosition({10, 5});
        auto& pupil = e.create("Pupil", &socket);
        eye = &pupil.add<EyeMovement>();
        eye->eyeBound = 0.2f;
        eye->eyeMovementSpeed = 5;  // 0.1 per physics step
        auto& t = e.create("Target");
        t.transform().setPosition({30, 5});
        eye->target = &t;
    });
    Transform& pupil = h.object("Pupil").transform();
    for (int i = 0; i < 10; ++i) {
        h.frame();
        // The pupil may pass its bound by one step: 0.2 + 0.1, with a little room for rounding.
        EXPECT_LE(pupil.localPosition().x, 0.2f + 0.1f + 1e-5f);
        EXPECT_NEAR(pupil.localPosition().y, 0, 1e-5f);  // the target is level with the socket
    }
    EXPECT_NEAR(pupil.localPosition().x, 0.3f, 1e-5f);
    // A target left of the socket but right of the world origin pulls left.
    h.object("Target").transform().setPosition({2, 5});
    // Ten steps of 0.1 are enough to get from 0.3 to the other side of the socket's centre.
    h.frames(10);
    EXPECT_LT(pupil.localPosition().x, 0);
}

}  // namespace
