#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "actor_scene.h"
#include "actors/boss_blink.h"
#include "actors/boss_manager.h"
#include "actors/dead_boss.h"
#include "actors/spike.h"
#include "core/coins.h"

using namespace zubo;

namespace {

class MovingBoss : public zubo::testing::ActorScene {
protected:
    struct Stop {
        Vec2 at;
        float seconds;
    };
    // The boss body at `start` with one eye, travelling the route at `speed`.
    void level(Vec2 start, std::vector<Stop> route, float speed = 2) {
        playLevel(30, [=, this](Engine& e) {
            auto& r = e.create("Route");
            manager = &r.add<BossManager>();
            for (size_t i = 0; i < route.size(); ++i) {
                e.create("Place" + std::to_string(i), &r).transform().setPosition(route[i].at);
                manager->time.push_back(route[i].seconds);
            }
            manager->moveSpeed = speed;
            auto& body = e.create("Body");
            body.transform().setPosition(start);
            manager->Boss = &body;
            auto& eyeObject = box(e, "Eye", start, true, "Untagged", &body);
            eyeObject.add<AudioPlayer>().clip = "spike";
            spike = &eyeObject.add<Spike>();
            manager->eyes.push_back(&eyeObject);
            auto& eyeAnim = animator(e.create("EyeLid", &body), {"Damage_Eye_Close", "Damage_Eye_Open"});
            auto& spikeAnim = animator(e.create("Spikes", &body), {"Spike_Open", "Spike_Close"});
            manager->eye.push_back(&eyeAnim);
            manager->spike.push_back(&spikeAnim);
            spike->anim = &eyeAnim;
            spike->Damage = &animator(body, {"Idle", "Damage Boss"});
            auto& red = e.create("Red Eye", &body);
            red.setActive(false);
            spike->redEye = &red;
            spike->fa = &e.create("Fa").add<TextLabel>();
            spike->en = &e.create("En").add<TextLabel>();
            auto& effect = e.create("Splash");
            effect.add<ParticleEffect>();
            effect.setActive(false);
            spike->ps = &effect;
            auto& death = e.create("Death");
            dead = &death.add<DeadBoss>();
            dead->PS = &death.add<ParticleEffect>();
            dead->anim = &animator(e.create("Victory"), {"Idle", "Boss Pop up"});
            dead->toBeDestroyed = {&e.create("Tail"), &e.create("Wing")};
            spike->db = dead;
            box(e, "Blue", {0, -20}, false, "Player");
        });
    }
    Vec2 bodyAt() { return h.object("Body").transform().position().xy(); }
    // The player runs into the eye and back out.
    void touchEye() {
        SceneObject& blue = h.object("Blue");
        blue.transform().setPosition(h.object("Eye").transform().position().xy());
        h.frame();
        if (!blue.destroyRequested()) blue.transform().setPosition({0, -20});
        h.frame();
    }

    BossManager* manager = nullptr;
    Spike* spike = nullptr;
    DeadBoss* dead = nullptr;
};

TEST_F(MovingBoss, RestsOnlyWhereTheStopIsLongerThanTwoSeconds) {
    hearts(5);
    level({0, 0}, {{{3, 0}, 2.0f}, {{3, 3}, 2.5f}, {{0, 0}, 0}});
    const double t0 = engine().time().time;
    // Record when the eye is open and on which layer the body is, frame by frame.
    double openFrom = -1, openTo = -1;
    bool openedAtFirstPlace = false, backAtStart = false;
    for (int i = 0; i < 400; ++i) {
        h.frame();
        const double t = engine().time().time - t0;
        if (t > 7 && bodyAt() == Vec2(0, 0)) backAtStart = true;
        if (spike->eye) {
            EXPECT_FALSE(spike->spike);
            EXPECT_EQ(h.object("Body").layer(), BossManager::kRestingLayer);
            if (openFrom < 0) openFrom = t;
            openTo = t;
            if (std::abs(bodyAt().y) < 1e-4f) openedAtFirstPlace = true;
        } else {
            EXPECT_TRUE(spike->spike);
            EXPECT_EQ(h.object("Body").layer(), 0);
        }
    }
    EXPECT_FALSE(openedAtFirstPlace);  // exactly 2 s: passed without a stop
    // The first leg, 3 units at 2 per second, takes 1.5 s, the second 1.5 s more.
    EXPECT_NEAR(openFrom, 3.0, 0.05);
    EXPECT_NEAR(openTo - openFrom, 2.5, 0.05);
    // The third leg, 4.24 units, ends near 7.6 s back at the start, and the route wraps.
    EXPECT_TRUE(backAtStart);
    EXPECT_GT(bodyAt().x, 0);
    EXPECT_TRUE(manager->eye[0]->hasPlayed("Damage_Eye_Open"));
    EXPECT_TRUE(manager->spike[0]->isPlaying("Spike_Open"));
}

TEST_F(MovingBoss, StartingOnPlaceZeroHandlesItsStopAtOnceAndWrapsForEver) {
    level({0, 0}, {{{0, 0}, 3}, {{2, 0}, 0}});
    h.frame();
    EXPECT_TRUE(spike->eye);
    h.seconds(3.0 + 1.0 + 1.0 + 0.1);  // rest, leg to place 1, leg back
    EXPECT_EQ(bodyAt(), Vec2(0, 0));
    EXPECT_TRUE(spike->eye);  // resting at place 0 again
}

TEST_F(MovingBoss, APauseHoldsALegAndTheLegEasesFromItsStart) {
    level({0, 0}, {{{4, 0}, 0}, {{0, 0}, 0}}, 2);
    h.seconds(0.5);
    const Vec2 at = bodyAt();
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1);  // smoothstep: slow at first
    engine().setTimeScale(0);
    h.seconds(1);
    EXPECT_EQ(bodyAt(), at);
    engine().setTimeScale(1);
    h.seconds(1.5);  // 2 s of game time in all: on the place
    EXPECT_NEAR(bodyAt().x, 4, 0.05f);
}

TEST_F(MovingBoss, ALegInsideTheSameWholeUnitsLandsAtOnce) {
    level({0.2f, 0.2f}, {{{0.7f, 0.6f}, 0}, {{0.3f, 0.9f}, 0}});
    h.frame();
    EXPECT_FALSE(std::isnan(bodyAt().x));
    // Every leg of this route lands at once; the route still yields each frame.
    const Vec2 at = bodyAt();
    EXPECT_TRUE(at == Vec2(0.7f, 0.6f) || at == Vec2(0.3f, 0.9f));
    h.frames(3);
}

TEST_F(MovingBoss, SpikesKillAndSendThePlayerToTheChapterTwoMenuWithoutAHeart) {
    GlobalControl& g = hearts(5);
    level({0, 0}, {{{6, 0}, 0}, {{0, 0}, 0}}, 0.1f);
    h.frame();
    h.object("Blue").transform().setPosition({0, 0});
    h.frame();
    h.frame();
    EXPECT_EQ(engine().find("Blue"), nullptr);
    SceneObject* splash = engine().find("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(splash->transform().position().x, 0, 1e-3f);  // where the player died
    EXPECT_EQ(h.object("Eye").get<AudioPlayer>()->started.size(), 1u);
    h.seconds(0.9);
    EXPECT_EQ(engine().activeSceneIndex(), 30);
    h.seconds(0.2);
    EXPECT_EQ(engine().activeSceneName(), "Chapter2LevelsMenu");
    EXPECT_EQ(g.life, 5);
}

TEST_F(MovingBoss, FourHitsThreeSecondsApartDefeatItAndPayOnce) {
    h.store().setInt(keys::kTotalCoins, 10);
    level({0, 0}, {{{0, 0}, 1000}});
    h.frame();
    ASSERT_TRUE(spike->eye);
    touchEye();
    EXPECT_EQ(Spike::health, 3);
    EXPECT_TRUE(h.object("Body").get<AnimationPlayer>()->isPlaying("Damage Boss"));
    EXPECT_TRUE(h.object("Red Eye").activeSelf());
    h.seconds(2.5);
    touchEye();  // too soon: ignored
    EXPECT_EQ(Spike::health, 3);
    h.seconds(0.6);
    touchEye();
    EXPECT_EQ(Spike::health, 2);
    h.seconds(3.1);
    touchEye();
    h.seconds(3.1);
    EXPECT_EQ(coins::balance(h.store()), 10);
    touchEye();
    EXPECT_EQ(Spike::health, 0);
    EXPECT_EQ(coins::balance(h.store()), 110);
    EXPECT_EQ(h.store().getInt(keys::kBoss2Killed), 1);
    EXPECT_EQ(dead->PS->plays, 1);
    // The death: parts vanish one per frame after 1 s, then the pop-up.
    h.seconds(1.0);
    EXPECT_TRUE(dead->anim->isPlaying("Idle"));
    h.frames(3);
    EXPECT_EQ(engine().find("Tail"), nullptr);
    EXPECT_EQ(engine().find("Wing"), nullptr);
    EXPECT_TRUE(dead->anim->isPlaying("Boss Pop up"));
    // A beaten boss takes no more hits and pays nothing more.
    h.seconds(3.1);
    spike->eye = true;
    touchEye();
    EXPECT_EQ(coins::balance(h.store()), 110);
    EXPECT_EQ(dead->PS->plays, 1);
    EXPECT_NE(engine().find("Blue"), nullptr);

    // The next visit starts at 4 hits again; beating it twice pays nothing.
    level({0, 0}, {{{0, 0}, 1000}});
    h.frame();
    EXPECT_EQ(Spike::health, 4);
    for (int i = 0; i < 4; ++i) {
        touchEye();
        h.seconds(3.1);
    }
    EXPECT_EQ(coins::balance(h.store()), 110);
    EXPECT_EQ(spike->en->text, "+ 0");
    EXPECT_EQ(spike->fa->text, "+ ۰");
}

TEST_F(MovingBoss, BlinksAfterWholeSecondPausesBelowMaxBlink) {
    AnimationPlayer* anim = nullptr;
    h.scene([&](Engine& e) {
        auto& o = e.create("Face");
        anim = &animator(o, {"Idle", "BlinkBoss"});
        auto& b = o.add<BossBlink>();
        b.minBlink = 2;
        b.maxBlink = 5;
    });
    std::vector<double> blinks;
    size_t seen = 0;
    for (int i = 0; i < 3000; ++i) {
        h.frame();
        if (anim->played().size() > seen) {
            seen = anim->played().size();
            blinks.push_back(engine().time().time);
        }
    }
    ASSERT_GT(blinks.size(), 10u);
    std::set<long> pauses;
    double last = 0.02;  // the sequence starts in the first frame
    for (double t : blinks) {
        pauses.insert(std::lround(t - last));
        last = t;
    }
    EXPECT_EQ(pauses, (std::set<long>{2, 3, 4}));
}

}  // namespace
