// The force-driven cube, its side sensors, and the facing and status of the
// ray and grid characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "movement/animation_controller.h"
#include "movement/colliding_check.h"
#include "movement/main_cube_code.h"
#include "platform/media.h"
#include "ray_scene.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

const std::vector<std::string> kFacing = {"right", "left", "up", "down"};

class CubeTest : public ::testing::Test {
protected:
    Harness h;
    Body* body = nullptr;
    AnimationPlayer* anim = nullptr;

    // A cube of mass 1 with no gravity; one push of 500 adds 10 units per second.
    void level(MainCubeCode::ControlType control, const std::function<void(Engine&)>& more = {}) {
        h.scene([&](Engine& e) {
            auto& c = e.create("Cube");
            c.setTag("Player");
            body = &c.add<Body>();
            // Without gravity or rotation, a change of velocity in these tests comes from a push
            // or from the test itself.
            body->gravityScale = 0;
            body->fixedRotation = true;
            c.add<BoxCollider>();
            anim = &animator(c, {"Idle", "Blink"}, kFacing);
            auto& code = c.add<MainCubeCode>();
            code.controlType = control;
            // Over one physics step of 0.02 s on a mass of 1 this gives 500 * 0.02 / 1 = 10 units
            // per second.
            code.force = 500;
            const char* names[] = {"Top", "Bottom", "Left", "Right"};
            const Vec2 at[] = {{0, 0.6f}, {0, -0.6f}, {-0.6f, 0}, {0.6f, 0}};
            for (int i = 0; i < 4; ++i) {
                auto& s = e.create(names[i], &c);
                // Each sensor is centred 0.6 out and is 0.2 thick, so it covers 0.5 to 0.7 from
                // the cube's centre. Its length of 0.8 keeps it short of the corners, so a
                // neighbour on one side does not set off the sensor of the next.
                s.transform().setLocalPosition(at[i]);
                auto& col = s.add<BoxCollider>();
                col.isTrigger = true;
                col.size = i < 2 ? Vec2{0.8f, 0.2f} : Vec2{0.2f, 0.8f};
                s.add<CollidingCheck>();
            }
            if (more) more(e);
        });
        h.frame();
    }
    Vec2 v() { return body->velocity(); }
    // Joins the names of all facing flags that are on. Two flags set at once read as "right+up"
    // and fail a comparison with a single direction, so the tests also prove that the facings
    // exclude each other.
    std::string facing() {
        std::string on;
        for (auto& f : kFacing)
            if (anim->GetBool(f)) on += (on.empty() ? "" : "+") + f;
        return on.empty() ? "none" : on;
    }
};

TEST_F(CubeTest, APushIsTakenOnlyWhileTheCubeIsNearlyStill) {
    struct Case {
        Vec2 moving;
        bool taken;
    };
    // The limit is strict and holds for both axes: 0.49 still takes a push and 0.5 does not. The
    // level is rebuilt for each case so that no speed from the last push is left over.
    for (Case c : {Case{{0.49f, 0}, true}, Case{{0.5f, 0}, false}, Case{{0, -0.49f}, true}, Case{{0, -0.5f}, false}}) {
        level(MainCubeCode::ControlType::Touch);
        body->setVelocity(c.moving);
        h.swipe({500, 900}, {530, 905});  // any drag with a dominant axis pushes
        h.frames(3);
        // A push taken adds 10 to x, while a refused one leaves x at 0.5 or 0. The limit of 5 lies
        // well clear of both results.
        EXPECT_EQ(v().x > 5, c.taken) << c.moving.x << ", " << c.moving.y;
    }
}

TEST_F(CubeTest, ATouchingCharacterRefusesPushesTowardsIt) {
    level(MainCubeCode::ControlType::Touch, [](Engine& e) {
        auto& guy = e.create("Guy");
        guy.setTag("guys");
        // A one-unit box centred at 1.05 begins at 0.55. That is inside the Right sensor's 0.5 to
        // 0.7 but clear of the cube's own side at 0.5.
        guy.transform().setPosition({1.05f, 0});
        guy.add<BoxCollider>();
    });
    // The sensors learn of the contact through physics, so a few frames have to pass before they
    // are read.
    h.frames(2);
    EXPECT_TRUE(h.object("Right").get<CollidingCheck>()->isColliding);
    EXPECT_FALSE(h.object("Left").get<CollidingCheck>()->isColliding);
    h.swipe({500, 900}, {700, 900});
    h.frames(3);
    EXPECT_FLOAT_EQ(v().x, 0);
    // The same drag the other way must work, which shows that only the blocked side is refused and
    // not every push.
    h.swipe({500, 900}, {300, 900});
    h.frames(3);
    EXPECT_LT(v().x, -5);
}

TEST_F(CubeTest, KeysPushIndependentlyAndEachEdgeOnce) {
    level(MainCubeCode::ControlType::Keyboard);
    // Both keys go down before the same frame, so each axis must get its own full push of 10.
    h.input().pressKey(Key::W);
    h.input().pressKey(Key::D);
    h.frame(0.045);  // two physics steps in one frame: still one push each
    EXPECT_NEAR(v().x, 10, 0.01);
    EXPECT_NEAR(v().y, 10, 0.01);
    h.input().releaseKey(Key::W);
    h.input().releaseKey(Key::D);
    h.frame();
    // Stopped by hand, so that the -10 expected below is the push of S alone.
    body->setVelocity({0, 0});
    h.input().pressKey(Key::S);
    h.frame(0);  // no physics step: the edge waits for the next one
    EXPECT_FLOAT_EQ(v().y, 0);
    h.frame(0.02);
    EXPECT_NEAR(v().y, -10, 0.01);
}

TEST_F(CubeTest, FacingFollowsTheRoundedVelocityHorizontalFirst) {
    struct Case {
        Vec2 vel;
        const char* face;
    };
    level(MainCubeCode::ControlType::Keyboard);
    // A component of 0.5 still counts as 0, while 0.51 counts as 1. With (-0.51, 3) the answer is
    // left although the vertical speed is larger, because the horizontal axis is asked first; with
    // (0.3, 2) the horizontal rounds to 0 and up is shown.
    for (Case c : {Case{{0.5f, 0}, "none"}, Case{{0.51f, 0}, "right"}, Case{{-0.51f, 3}, "left"},
                   Case{{0.3f, 2}, "up"}, Case{{0, -0.51f}, "down"}}) {
        body->setVelocity(c.vel);
        h.engine().setTimeScale(0);  // hold the velocity still
        h.frame();
        EXPECT_EQ(facing(), c.face) << c.vel.x << ", " << c.vel.y;
        h.engine().setTimeScale(1);
    }
}

TEST_F(CubeTest, TheCubeBlinksEveryThreeToEightWholeSeconds) {
    level(MainCubeCode::ControlType::Touch);
    // The shortest wait is 3 s, so nothing may have played at 2.9. Adding 5.2 gives 8.1, just past
    // the longest wait of 8.
    h.seconds(2.9);
    EXPECT_FALSE(anim->hasPlayed("Blink"));
    h.seconds(5.2);
    EXPECT_TRUE(anim->hasPlayed("Blink"));
}

// ---- facing and status of ray and grid characters ----

class FacingTest : public ::testing::Test {
protected:
    Harness h;

    // Records the status of `who` on every physics step, after its own check.
    class StatusLog : public Component {
    public:
        movement::AnimationController* who = nullptr;
        std::vector<std::string> seen;
        std::vector<float> xs;
        void fixedUpdate() override {
            seen.push_back(who->status);
            xs.push_back(who->transform().position().x);
        }
    };

    movement::AnimationController* facing = nullptr;
    AnimationPlayer* anim = nullptr;
    StatusLog* log = nullptr;

    void level(const std::string& tag = "Player") {
        h.scene([&](Engine& e) {
            // A wall at 10 ends a slide to the right at 9, one unit short of it.
            wall(e, {10, 0});
            auto& m = character(e, "A", {0, 0}, nullptr, tag);
            anim = &animator(m.object(), {"Idle", "Blink"}, kFacing);
            m.object().add<AudioPlayer>().clip = "swipe";
            facing = &m.object().add<movement::AnimationController>();
            // Created after the character, so that on each physics step its fixedUpdate reads the
            // status already worked out in that step.
            log = &e.create("Log").add<StatusLog>();
            log->who = facing;
        });
        h.frame();
    }
    RayPoweredMove& mover() { return *h.object("A").get<RayPoweredMove>(); }
    std::string on() {
        std::string s;
        for (auto& f : kFacing)
            if (anim->GetBool(f)) s += (s.empty() ? "" : "+") + f;
        return s.empty() ? "none" : s;
    }
};

TEST_F(FacingTest, AStatusPerPhysicsStepGoingWhileSlidingStandingOnTheFirstStillStep) {
    level();
    mover().speed = 10;
    mover().RightRay();
    mover().Caster(mover().Right);
    h.seconds(1.5);
    ASSERT_EQ(h.object("A").transform().position().x, 9);
    // seen and xs grow together, so one index means the same physics step in both. first becomes
    // the start of the "goingRight" run and last the step just after it.
    const auto& s = log->seen;
    size_t first = 0;
    while (first < s.size() && s[first] != "goingRight") ++first;
    size_t last = first;
    while (last < s.size() && s[last] == "goingRight") ++last;
    // If the status never appeared, first has run to the end of the log, and the test stops here
    // before indexing with last.
    ASSERT_LT(first, s.size());
    for (size_t i = last; i < s.size(); ++i) EXPECT_EQ(s[i], "standing") << i;
    // The first "standing" comes on the first step that saw no change.
    ASSERT_GE(last, 2u);
    // The step that first says "standing" has the same position as the one before it, while the
    // step before that still moved. The status therefore changes neither early nor a step late.
    EXPECT_EQ(log->xs[last], log->xs[last - 1]);
    EXPECT_NE(log->xs[last - 1], log->xs[last - 2]);
    EXPECT_EQ(on(), "none");
}

TEST_F(FacingTest, ADiagonalDriftReportsGoingRight) {
    level();
    for (int i = 1; i <= 5; ++i) {
        // Each frame is one physics step that moves 0.1 across and 0.3 up. Although the climb is
        // three times as large, right is reported, since the horizontal change is asked first.
        h.object("A").transform().setPosition({0.1f * float(i), 0.3f * float(i), 0});
        h.frame(0.02);
    }
    EXPECT_EQ(facing->status, "goingRight");
    EXPECT_EQ(on(), "right");
}

TEST_F(FacingTest, ADragTurnsTheCharacterWhileHeldAndTheSlideShowsAgainAfterRelease) {
    level();
    mover().speed = 1;  // a long slide
    mover().RightRay();
    mover().Caster(mover().Right);
    h.frames(3);
    EXPECT_EQ(on(), "right");
    h.input().pressPointer({500, 900});
    h.frame();
    // The drag is 10 across and 100 up, so its dominant axis is vertical and the character faces
    // up.
    h.input().movePointer({510, 1000});
    h.frames(3);
    EXPECT_EQ(on(), "up");
    // The status follows the movement and not the finger, so it still reports the slide while the
    // facing shows the drag.
    EXPECT_EQ(facing->status, "goingRight");
    h.input().releasePointer({510, 1000});
    h.frames(3);
    EXPECT_EQ(on(), "right");
    EXPECT_EQ(h.object("A").get<AudioPlayer>()->started.size(), 1u);  // the swipe sound on release
}

TEST_F(FacingTest, OnlyPlayersBlink) {
    for (const char* tag : {"Player", "guys"}) {
        level(tag);
        // Equal bounds fix every later wait at 0.5 s. Seven seconds outlast even the longest first
        // wait, so a player must have blinked by then.
        facing->minBlink = facing->maxBlink = 0.5f;
        h.seconds(7);  // the first wait was drawn from the defaults, 1 to 6 s
        EXPECT_EQ(anim->hasPlayed("Blink"), std::string(tag) == "Player") << tag;
    }
}

}  // namespace
