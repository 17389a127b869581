/*
 * Plays two boss fights in which the player wins by stepping on two switches, and checks the
 * phases, timing, rewards and endings that follow. Each fixture's `SetUp` builds its boss with the
 * switches as children, `press` moves the player on and off one of them, and the tests then
 * advance game time and look at the scene and the store. Volley timing comes from `VolleyProbe`,
 * whose list is shared by all bullets and has to be emptied before each scene is built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actor_scene.h"
#include "actors/amazon_boss_manager.h"
#include "actors/boss_switches.h"
#include "actors/camera_shake.h"
#include "actors/halloween_boss_manager.h"
#include "actors/halloween_boss_switches.h"
#include "core/coins.h"
#include "movement/moveable_cell.h"

using namespace zubo;

namespace {

// Notes the game time at which each copy of a bullet appears.
class VolleyProbe : public Component {
public:
    // Static because the test holds no pointer to the copies the boss makes. Both bullets of a
    // volley add an entry, so volleys begin at indexes 0, 2, 4.
    static std::vector<double> times;
    void awake() override { times.push_back(engine().time().time); }
};
std::vector<double> VolleyProbe::times;

}  // namespace

ZUBO_COMPONENT(VolleyProbe)

namespace {

// Both bosses stand over switches at (3, 0) and (6, 0), with "Blue" waiting at (0, -3).
class SwitchBossScene : public zubo::testing::ActorScene {
protected:
    // "Blue" steps onto switch i and back off again.
    void press(int i) {
        SceneObject& blue = h.object("Blue");
        // Switch 0 is at x = 3 and switch 1 at x = 6, matching the positions both `SetUp` methods
        // use.
        blue.transform().setPosition({float(3 + 3 * i), 0});
        // One frame for the contact to be noticed on the switch, and one away from it so that a
        // later press is a new contact. A press therefore takes two frames, 0.04 s.
        h.frame();
        blue.transform().setPosition({0, -3});
        h.frame();
    }
};

class AmazonBoss : public SwitchBossScene {
protected:
    // Runs no frame after building, so a test can watch the first volley or press a switch before
    // it.
    void SetUp() override {
        VolleyProbe::times.clear();
        h.scene([&](Engine& e) {
            auto& cam = e.create("Main Camera");
            cam.setTag("MainCamera");
            cam.add<Camera>();
            camAnim = &animator(cam, {"CameraIdle", "CameraAnimation"});

            auto& o = e.create("Boss");
            boss = &o.add<AmazonBossManager>();
            o.add<AudioPlayer>().clip = "roar";
            // Created before the switches, so the parts are children 0 to 6 of the boss, the range
            // the defeat test walks.
            for (int i = 0; i < 7; ++i) e.create("Part" + std::to_string(i), &o);
            for (int i = 0; i < 2; ++i) {
                auto& s = box(e, "Switch" + std::to_string(i), {float(3 + 3 * i), 0}, true, "Untagged", &o);
                s.add<BossSwitches>();
                // The order matters: the tests read "Up" as child 0 and "Down" as child 1 of the
                // switch.
                e.create("Up", &s);
                e.create("Down", &s).setActive(false);
            }
            auto& bullet = box(e, "Bullet", {0, -40}, true, "bullet");
            bullet.add<Body>().gravityScale = 0;
            bullet.add<VolleyProbe>();
            // The template is inactive, so it is missing from the counts of objects tagged
            // "bullet", though it carries that tag.
            bullet.setActive(false);
            boss->Bullet = &bullet;
            auto& gunL = e.create("GunL");
            gunL.transform().setPosition({-1, 5});
            auto& gunR = e.create("GunR");
            gunR.transform().setPosition({1, 5});
            animator(gunL, {"Fire"});
            animator(gunR, {"Fire"});
            boss->gunL = &gunL;
            boss->gunR = &gunR;
            auto& alarm = e.create("Alarm");
            alarmAnim = &animator(alarm, {"AlarmIdle", "AlarmAnimation"});
            boss->alarmPanel = &alarm;
            auto& popUp = e.create("PopUp Boss");
            popUpAnim = &animator(popUp, {"Idle", "Boss Pop up"});
            boss->popUpPanel = &popUp;
            boss->normalBoss = &e.create("Calm").add<Sprite>();
            auto& angry = e.create("Angry");
            boss->angryBoss = &angry.add<Sprite>();
            angry.add<CameraShake>();
            boss->textFa = &e.create("Fa").add<TextLabel>();
            boss->textEn = &e.create("En").add<TextLabel>();
            // The reward text is in place beforehand: a paid win leaves it as it is, and a
            // repeated one has to replace it.
            boss->textFa->text = boss->textEn->text = "+ 50";
            boss->ps = &o.add<ParticleEffect>();
            boss->angrySpeed = 0.3f;
            box(e, "Blue", {0, -3}, false, "Player").add<Grid::MoveableCell>();
        });
    }
    // Counts the half-open span from `from` up to but not including `to`, and halves it because a
    // volley is two bullets.
    int volleysBetween(double from, double to) {
        int n = 0;
        for (double t : VolleyProbe::times)
            if (t >= from && t < to) ++n;
        return n / 2;
    }

    AmazonBossManager* boss = nullptr;
    AnimationPlayer *camAnim = nullptr, *alarmAnim = nullptr, *popUpAnim = nullptr;
};

TEST_F(AmazonBoss, FiresAVolleyAtOnceThenEverySpawnTimeBothWays) {
    h.frame();
    ASSERT_EQ(VolleyProbe::times.size(), 2u);  // left and right, in the first frame
    h.seconds(0.1);
    auto shots = engine().findAllWithTag("bullet");
    ASSERT_EQ(shots.size(), 2u);
    // Relies on the left bullet being found first. The guns stand at x = -1 and 1, so passing
    // those marks shows that the bullets have moved outwards.
    EXPECT_LT(shots[0]->transform().position().x, -1);  // the left bullet flies left
    EXPECT_GT(shots[1]->transform().position().x, 1);
    h.seconds(0.72);
    EXPECT_EQ(VolleyProbe::times.size(), 4u);  // 0.78 s later
    // This ends near 1.26 s. The first volley, fired at about 0.02 s, is gone by 1.22 s; the
    // second, from about 0.80 s, still flies, and a third is not due until about 1.58 s. That
    // leaves two bullets.
    h.seconds(0.42);
    // The first volley is gone 1.2 s after it was fired, whatever it hit.
    EXPECT_EQ(engine().findAllWithTag("bullet").size(), 2u);
}

TEST_F(AmazonBoss, FirstSwitchAngersTheBossAndShortensTheFollowingWaits) {
    // Puts the press inside the first wait, so the test can tell the wait under way from the
    // shortened ones after it.
    h.seconds(0.3);
    press(0);
    EXPECT_EQ(boss->secondPhase, 1);
    EXPECT_EQ(boss->normalBoss->sortingOrder, 9);
    EXPECT_GT(h.object("Angry").get<CameraShake>()->shakeDuration, 399);
    EXPECT_TRUE(camAnim->isPlaying("CameraAnimation"));
    EXPECT_TRUE(alarmAnim->isPlaying("AlarmAnimation"));
    EXPECT_EQ(h.object("GunL").get<AnimationPlayer>()->speed, 1.5f);
    EXPECT_EQ(h.object("GunR").get<AnimationPlayer>()->speed, 1.5f);
    EXPECT_EQ(h.object("Boss").get<AudioPlayer>()->started.size(), 1u);
    EXPECT_FALSE(h.object("Switch0").transform().child(0)->object().activeSelf());
    EXPECT_TRUE(h.object("Switch0").transform().child(1)->object().activeSelf());
    // The wait under way keeps 0.78 s; then a volley every 0.3 s.
    h.seconds(2.0);
    // Three volleys of two, needed before index 4 may be read. The tolerance of 0.03 s leaves room
    // for one 0.02 s frame.
    ASSERT_GE(VolleyProbe::times.size(), 6u);
    EXPECT_NEAR(VolleyProbe::times[2] - VolleyProbe::times[0], 0.78, 0.03);
    EXPECT_NEAR(VolleyProbe::times[4] - VolleyProbe::times[2], 0.3, 0.03);
    // A pressed switch does not count again.
    press(0);
    EXPECT_EQ(boss->secondPhase, 1);
}

TEST_F(AmazonBoss, SecondSwitchPaysOnceTurnsTheBossOffAndOpensThePopUp) {
    h.store().setInt(keys::kTotalCoins, 7);
    press(0);
    press(1);
    // Taken after the press has run its two frames, so the defeat itself lies slightly earlier
    // than this time.
    const double beaten = engine().time().time;
    EXPECT_EQ(h.store().getInt(keys::kBoss1Killed), 1);  // stored at once
    // 7 coins held before plus the reward of 50.
    EXPECT_EQ(coins::balance(h.store()), 57);
    EXPECT_EQ(boss->textEn->text, "+ 50");
    EXPECT_EQ(boss->ps->plays, 1);
    // Brackets the delayed shutdown: the boss still shoots 0.4 s after `beaten` and has stopped by
    // 0.55 s. The pop-up comes later still, between 0.55 s and 1.25 s.
    h.seconds(0.4);
    EXPECT_TRUE(boss->shooting());
    h.seconds(0.15);
    EXPECT_FALSE(boss->shooting());
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(h.object("Boss").transform().child(i)->object().activeSelf());
    EXPECT_TRUE(camAnim->isPlaying("CameraIdle"));
    EXPECT_TRUE(alarmAnim->isPlaying("AlarmIdle"));
    EXPECT_EQ(h.object("Blue").get<Grid::MoveableCell>()->moveSpeed, 0);
    EXPECT_FALSE(popUpAnim->hasPlayed("Boss Pop up"));
    h.seconds(0.7);
    EXPECT_TRUE(popUpAnim->isPlaying("Boss Pop up"));
    const size_t fired = VolleyProbe::times.size();
    // Ten times the angry wait of 0.3 s, so a firing loop that was still running would add
    // entries.
    h.seconds(3);
    EXPECT_EQ(VolleyProbe::times.size(), fired);  // no more volleys
    // Starts at 0.6 s, past the shutdown, and 1e9 stands for no upper end.
    EXPECT_EQ(volleysBetween(beaten + 0.6, 1e9), 0);
}

TEST_F(AmazonBoss, BeatenAgainPaysNothingAndSaysSo) {
    // The stored defeat is what withholds the reward, so it must be set before the second switch
    // is pressed.
    h.store().setInt(keys::kBoss1Killed, 1);
    h.store().setInt(keys::kTotalCoins, 7);
    press(0);
    press(1);
    EXPECT_EQ(coins::balance(h.store()), 7);
    EXPECT_EQ(boss->textEn->text, "+ 0");
    EXPECT_EQ(boss->textFa->text, "+ ۰");
}

TEST_F(AmazonBoss, TwoPlayersOnOneSwitchInOneStepCountOnce) {
    // Both players are put on the switch before the single frame, so their contacts fall in the
    // same step and the switch has to refuse the second one at once.
    h.object("Blue").transform().setPosition({3, 0});
    box(engine(), "Red", {3, 0}, false, "Player");
    h.frame();
    EXPECT_EQ(boss->secondPhase, 1);
}

class HalloweenBoss : public SwitchBossScene {
protected:
    void SetUp() override {
        h.scene([&](Engine& e) {
            auto& o = e.create("Boss");
            boss = &o.add<HalloweenBossManager>();
            anim = &animator(o, {"Idle", "FirstDamageBoss"});
            boss->ps = &o.add<ParticleEffect>();
            auto& panel = e.create("Video Panel");
            panel.setActive(false);
            boss->clipPanel = &panel;
            auto& video = e.create("Video").add<VideoPlayer>();
            // Sets how long the ending lasts, and so the wait for the main menu in the test below.
            video.length = 2;
            boss->clip = &video;
            for (int i = 0; i < 2; ++i)
                box(e, "Switch" + std::to_string(i), {float(3 + 3 * i), 0}, true, "Untagged", &o)
                    .add<HalloweenBossSwitches>();
            box(e, "Blue", {0, -3}, false, "Player");
        });
        // The first frame is run here, so the test starts with a boss already in play.
        h.frame();
    }
    HalloweenBossManager* boss = nullptr;
    AnimationPlayer* anim = nullptr;
};

TEST_F(HalloweenBoss, HurtAtTheFirstSwitchBeatenAtTheSecondThenTheEndingAndTheMainMenu) {
    press(0);
    EXPECT_TRUE(anim->isPlaying("FirstDamageBoss"));
    EXPECT_EQ(engine().find("Switch0"), nullptr);  // a pressed switch is gone
    EXPECT_EQ(h.store().getInt(keys::kBoss3Killed), 0) << "hurt is not beaten";
    press(1);
    EXPECT_EQ(boss->ps->plays, 1);
    EXPECT_EQ(h.store().getInt(keys::kBoss3Killed), 1) << "saved at the defeat, before the ending";
    // The ending opens about a second after the defeat: the panel cannot be found at 0.9 s, being
    // inactive, and is found at 1.1 s. The 2 s video then runs out within the last wait of 2.1 s.
    h.seconds(0.9);
    EXPECT_FALSE(h.engine().allObjects().empty());
    EXPECT_EQ(engine().find("Video Panel"), nullptr);
    h.seconds(0.2);
    EXPECT_NE(engine().find("Video Panel"), nullptr);
    EXPECT_EQ(boss->clip->plays, 1);
    h.seconds(2.1);  // the video ends
    EXPECT_EQ(engine().activeSceneIndex(), 0);
}

}  // namespace
