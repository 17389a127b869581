/*
 * Tests how the camera follows, keeps its offset and shakes, and how an obstacle sets off a shake.
 * The tests build a small scene, run it in frames of 0.02 s and compare positions and remaining
 * shake time. ShakeObstacle adds a level with a rock, a camera and a player, and runInto drives
 * the player at the rock from a chosen side. Several checks stop game time to tell apart what
 * follows the game clock and what does not.
 */
#include <gtest/gtest.h>

#include "actor_scene.h"
#include "actors/camera_mover.h"
#include "actors/camera_movement.h"
#include "actors/camera_shake.h"
#include "actors/shake_script.h"
#include "movement/animation_controller.h"

using namespace zubo;

namespace {

class CameraEffects : public zubo::testing::ActorScene {};

TEST_F(CameraEffects, FollowerGlidesTowardsItsTargetButStaysInItsRectangle) {
    h.scene([&](Engine& e) {
        auto& cam = e.create("Camera");
        auto& c = cam.add<CameraMovement>();
        c.x = 4;
        c.y = 2;
        c.speed = 5;
        auto& target = e.create("Target");
        // The target lies beyond the x limit of 4 but within the y limit of 2, and its z differs
        // from the camera's, which must stay at -10.
        target.transform().setPosition({10, -1, 3});
        c.target = &target;
    });
    Transform& cam = h.object("Camera").transform();
    h.frames(3);
    const float early = cam.position().x;
    // Strictly between start and limit: the camera has set off but has not jumped there.
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 4);
    for (int i = 0; i < 100; ++i) {
        h.frame();
        EXPECT_LE(cam.position().x, 4);
        EXPECT_EQ(cam.position().z, -10);
    }
    // x ends exactly on the limit, while y only closes in on the target and needs a tolerance.
    EXPECT_EQ(cam.position().x, 4);
    EXPECT_NEAR(cam.position().y, -1, 1e-3f);
}

TEST_F(CameraEffects, MoverKeepsTheControllerAtItsOffsetAndRestsThere) {
    struct Case {
        float controllerX;
        int direction;  // of the camera's first step
    };
    // The camera belongs 16 left of the controller: at 16 it already stands right, at 17 it must
    // go right, at 15 left.
    const Case cases[] = {{16, 0}, {17, 1}, {15, -1}};
    for (const auto& c : cases) {
        h.scene([&](Engine& e) {
            auto& cam = e.create("Camera");
            cam.transform().setPosition({0, 16});
            auto& m = cam.add<CameraMover>();
            m.CameraSpeed = 3;
            auto& ctl = e.create("Controller");
            ctl.transform().setPosition({c.controllerX, 0});
            m.Controller = &ctl;
        });
        Transform& cam = h.object("Camera").transform();
        h.frame();
        const float x = cam.position().x;
        EXPECT_EQ(x > 0 ? 1 : x < 0 ? -1 : 0, c.direction) << c.controllerX;
        EXPECT_EQ(cam.position().y, 16);  // already Height above
        h.seconds(1);
        // Settled exactly, no stepping back and forth.
        const Vec3 settled = cam.position();
        EXPECT_NEAR(settled.x, c.controllerX - 16, 0.05f);  // inside the dead band
        h.frames(5);
        EXPECT_EQ(cam.position(), settled);
    }
}

TEST_F(CameraEffects, MoverWithoutControllerStaysPut) {
    h.scene([&](Engine& e) { e.create("Camera").add<CameraMover>().CameraSpeed = 3; });
    h.frames(5);
    EXPECT_EQ(h.object("Camera").transform().position(), Vec3(0, 0, 0));
}

TEST_F(CameraEffects, ShakeJittersForItsTimeThenReturnsExactlyToRest) {
    CameraShake* shake = nullptr;
    h.scene([&](Engine& e) {
        auto& o = e.create("Picture");
        // No coordinate is zero, so a shake that returned to the origin instead of the rest
        // position would fail.
        o.transform().setLocalPosition({1.25f, -3.5f, 0.5f});
        shake = &o.add<CameraShake>();
    });
    h.frame();
    const Vec3 rest{1.25f, -3.5f, 0.5f};
    shake->shakeDuration = 0.1f;
    h.frame();
    Transform& t = h.object("Picture").transform();
    EXPECT_NE(t.localPosition(), rest);
    EXPECT_LE(distance(t.localPosition(), rest), 0.7f + 1e-5f);
    // Paused: it keeps trembling but the shake does not run down.
    engine().setTimeScale(0);
    // 0.4 s of real time, four times the shake's length, so a shake counted in real time would be
    // over.
    h.frames(20);
    EXPECT_GT(shake->shakeDuration, 0);
    engine().setTimeScale(1);
    h.seconds(0.1);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(t.localPosition(), rest);

    // The result pop-up stops every shake of the scene at once.
    shake->shakeDuration = 400;
    auto& other = engine().create("Other").add<CameraShake>();
    other.shakeDuration = 400;
    h.frame();
    CameraShake::StopAll(engine());
    h.frame();
    EXPECT_EQ(t.localPosition(), rest);
    EXPECT_EQ(other.shakeDuration, 0);
}

class ShakeObstacle : public zubo::testing::ActorScene {
protected:
    void SetUp() override {
        // Must come before playLevel, because hearts loads the main menu and would replace the
        // level.
        hearts(5);
        playLevel(3, [&](Engine& e) {
            auto& o = box(e, "Rock", {3, 0}, true);
            obstacle = &o.add<ShakeScript>();
            obstacle->direction = ShakeScript::Direction::right;
            auto& cam = e.create("Camera");
            shake = &cam.add<CameraShake>();
            obstacle->ToBeShaked = &cam;
            box(e, "Blue", {0, 0}, false, "Player").add<movement::AnimationController>();
        });
        h.frame();
    }
    // Takes up to eight steps and stops at the first sign of a shake, so the caller sees it fresh.
    // Boxes 0.8 wide meet when their centres are 0.8 apart: from x = 1 in steps of 0.25, the fifth
    // step reaches 2.25, past the 2.2 needed for the rock at 3.
    void runInto(Vec2 from, Vec2 step) {
        SceneObject& blue = h.object("Blue");
        h.engine().physics().teleport(blue, from);
        h.frame();
        for (int i = 0; i < 8; ++i) {
            blue.transform().translate(step);
            h.frame();
            if (shake->shakeDuration > 0) break;
        }
    }
    ShakeScript* obstacle = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(ShakeObstacle, RunningInTheRightDirectionShakesAndVibratesAJiffyLater) {
    runInto({1, 0}, {0.25f, 0});
    EXPECT_GT(shake->shakeDuration, 0);
    EXPECT_LE(shake->shakeDuration, 0.1f);
    EXPECT_EQ(h.vibration().count, 0);
    h.frames(3);  // 0.06 s
    EXPECT_EQ(h.vibration().count, 1);
    EXPECT_EQ(h.vibration().lastMilliseconds, 100);
}

TEST_F(ShakeObstacle, OtherDirectionsSetOffNothing) {
    // Both runs do reach the rock, from the right and from below, so it is the direction that
    // keeps it quiet.
    runInto({5, 0}, {-0.25f, 0});
    runInto({3, -2}, {0, 0.25f});
    h.seconds(0.2);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(h.vibration().count, 0);
}

TEST_F(ShakeObstacle, VibrationOffStillShakesButTheDeviceStaysStill) {
    // Here 1 means vibration is off. It is set after SetUp, which creates the keeper.
    GlobalControl::Instance->vibration = 1;
    runInto({1, 0}, {0.25f, 0});
    EXPECT_GT(shake->shakeDuration, 0);
    h.seconds(0.2);
    EXPECT_EQ(h.vibration().count, 0);
}

TEST_F(ShakeObstacle, NoVibrationWhileThePauseLasts) {
    runInto({1, 0}, {0.25f, 0});
    engine().setTimeScale(0);
    // The delay before the vibration runs in game time: a whole second of pause does not use it
    // up, and three frames after it do.
    h.seconds(1);
    EXPECT_EQ(h.vibration().count, 0);
    engine().setTimeScale(1);
    h.frames(3);
    EXPECT_EQ(h.vibration().count, 1);
}

}  // namespace
