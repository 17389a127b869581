/*
 * Tests what ends an attempt: guns, their bullets, the impact a bullet leaves behind, and bombs
 * that a boss arms. Guns fire copies of a hidden bullet template, and a hit puts an impact in the
 * bullet's place. When the impact's wait is over, it spends a heart and reloads the level, or
 * opens a level menu if no heart is left. The tests set the hearts before loading a level, then
 * read the heart count, the active scene and levelLoads.
 */
#include <gtest/gtest.h>

#include "actor_scene.h"
#include "actors/bomb_script.h"
#include "actors/bullet_impact.h"
#include "actors/bullet_script.h"
#include "actors/gun_script.h"

using namespace zubo;

namespace {

class Hazards : public zubo::testing::ActorScene {
protected:
    // An impact template (hidden) that ends the attempt `psTime` seconds of real time after it appears.
    static SceneObject& impactTemplate(Engine& e, float psTime) {
        auto& t = e.create("Impact");
        auto& i = t.add<BulletImpact>();
        i.psTime = psTime;
        i.ps = &t.add<ParticleEffect>();
        t.add<AudioPlayer>().clip = "hit";
        // Hidden last, once it is complete: an active template would run its own wait and end the
        // attempt.
        t.setActive(false);
        return t;
    }
    // A hidden bullet template that drifts without gravity.
    static SceneObject& bulletTemplate(Engine& e, SceneObject& impact) {
        auto& b = box(e, "Bullet", {0, -50}, true, "bullet");
        auto& body = b.add<Body>();
        body.gravityScale = 0;
        auto& s = b.add<BulletScript>();
        s.rotateSpeed = 90;
        s.particleGameobject = &impact;
        b.setActive(false);
        return b;
    }
    // The rotation goes on the spawn point rather than the gun, since shots leave along the spawn
    // point's local down.
    GunScript& gun(Engine& e, SceneObject& bullet, float repeat, float spawnRotation) {
        auto& g = e.create("Gun");
        auto& spawnPoint = e.create("SpawnPoint", &g);
        spawnPoint.transform().setRotation(spawnRotation);
        auto& s = g.add<GunScript>();
        s.RepeatTime = repeat;
        s.BulletSpeed = 50;
        s.Bullet = &bullet;
        s.SpawnPoint = &spawnPoint;
        return s;
    }
    // The hidden template bears the same tag but is not counted: the tests expect 0 before the
    // first shot.
    size_t bullets() { return engine().findAllWithTag("bullet").size(); }
};

TEST_F(Hazards, FirstShotHalfASecondAfterStartThenEveryRepeatTime) {
    h.scene([&](Engine& e) { gun(e, bulletTemplate(e, impactTemplate(e, 1)), 2, 0); });
    // Shots fall due at 0.5 and 2.5 s. The checks at 0.46, 0.56, 2.46 and 2.56 s stand just before
    // and just after each.
    h.seconds(0.46);
    EXPECT_EQ(bullets(), 0u);
    h.seconds(0.1);
    EXPECT_EQ(bullets(), 1u);
    h.seconds(1.9);
    EXPECT_EQ(bullets(), 1u);
    h.seconds(0.1);
    EXPECT_EQ(bullets(), 2u);
}

TEST_F(Hazards, BulletFliesAlongTheSpawnPointsDownAndSpinsAndEnds) {
    // A repeat time of 100 s leaves a single bullet in the scene, so finding it by tag is
    // unambiguous.
    h.scene([&](Engine& e) { gun(e, bulletTemplate(e, impactTemplate(e, 1)), 100, 90); });
    h.seconds(0.56);
    ASSERT_EQ(bullets(), 1u);
    SceneObject& b = *engine().findWithTag("bullet");
    const Vec2 start = b.transform().position().xy();
    h.seconds(0.5);
    const Vec2 moved = b.transform().position().xy() - start;
    // Rotated by 90 degrees, local "down" points to world +x.
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
    EXPECT_NEAR(b.transform().rotation(), 90 + 90 * 0.5f, 2);
    // A bullet that hits nothing does not live for ever.
    h.seconds(10);
    EXPECT_EQ(bullets(), 0u);
}

TEST_F(Hazards, RepeatTimeOfZeroIsReportedNotFiredEveryFrame) {
    // A zero interval must give an error in the log and no shot at all, not even the first.
    h.scene([&](Engine& e) { gun(e, bulletTemplate(e, impactTemplate(e, 1)), 0, 0); });
    h.seconds(1);
    EXPECT_EQ(bullets(), 0u);
    EXPECT_TRUE(anyError());
}

TEST_F(Hazards, BulletKillsPlayersAndGuysAndTheImpactRestartsTheLevel) {
    for (const char* victimTag : {"guys", "Player"}) {
        GlobalControl& g = hearts(2);
        // Both rounds share one fixture, so the count starts again; the main menu loaded by hearts
        // does not add to it.
        levelLoads = 0;
        playLevel(5, [&](Engine& e) {
            auto& impact = impactTemplate(e, 1.5f);
            auto& b = bulletTemplate(e, impact);
            // There is no gun here: the template itself is switched on and moved by hand.
            b.setActive(true);
            b.transform().setPosition({-2, 0});
            box(e, "Victim", {2, 0}, false, victimTag);
            box(e, "Wall", {0, 3}, false);
        });
        // Valid only until the hit below, which destroys the bullet.
        SceneObject& bullet = *engine().findWithTag("bullet");
        h.frame();
        bullet.transform().setPosition({0, 3});  // a wall: ignored
        h.frame();
        EXPECT_EQ(bullets(), 1u);
        bullet.transform().setPosition({2, 0});
        h.frame();
        EXPECT_EQ(bullets(), 0u) << victimTag;  // gone at once
        // The victim outlives the bullet for a moment, so it must still be found in this frame.
        ASSERT_NE(engine().find("Victim"), nullptr);
        SceneObject* effect = engine().find("Impact");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform().position().xy(), Vec2(2, 0));
        EXPECT_EQ(effect->get<ParticleEffect>()->plays, 1);
        EXPECT_EQ(effect->get<AudioPlayer>()->started.size(), 1u);
        h.seconds(0.12);
        EXPECT_EQ(engine().find("Victim"), nullptr);  // 0.1 s later
        // Paused meanwhile: the restart comes on time anyway.
        engine().setTimeScale(0);
        // 0.12 + 1.3 = 1.42 s since the hit, just short of the 1.5 s wait; the next 0.1 s goes
        // past it. Game time stands still, so the wait must run in real time.
        h.seconds(1.3);
        EXPECT_EQ(levelLoads, 1);
        h.seconds(0.1);
        EXPECT_EQ(levelLoads, 2) << victimTag;
        EXPECT_EQ(engine().activeSceneIndex(), 5);
        EXPECT_EQ(g.life, 1);
    }
}

TEST_F(Hazards, WithoutHeartsTheImpactOpensTheChaptersLevelMenu) {
    struct Case {
        int level;
        std::string scene;
    };
    // The levels on both sides of each chapter's edge: 21 and 22, 42 and 43, and 63 as the last
    // level.
    const Case cases[] = {{21, "Chapter1LevelsMenu"}, {22, "Chapter2LevelsMenu"}, {42, "Chapter2LevelsMenu"},
                          {43, "Chapter3LevelsMenu"}, {63, "Chapter3LevelsMenu"}, {64, "Chapter1LevelsMenu"}};
    for (const auto& c : cases) {
        GlobalControl& g = hearts(0);
        // Level 64 is the first level menu itself: the impact leaves it where it is.
        if (c.level == 64)
            engine().loadSceneNow(64);
        else
            playLevel(c.level, [](Engine&) {});
        engine().create("Hit").add<BulletImpact>().psTime = 0.5f;
        h.seconds(0.6);
        EXPECT_EQ(engine().activeSceneName(), c.scene) << c.level;
        EXPECT_EQ(g.life, 0);
    }
}

TEST_F(Hazards, OneHeartLeftIsSpentOnTheRestartAndTheHeartsAreReadAtTheEndOfTheWait) {
    GlobalControl& g = hearts(1);
    playLevel(7, [](Engine& e) { e.create("Hit").add<BulletImpact>().psTime = 1; });
    // The restart builds a new impact with its own 1 s wait. Checking 0.1 s later sees the result
    // of the first before the second ends.
    h.seconds(1.1);
    EXPECT_EQ(engine().activeSceneIndex(), 7);
    EXPECT_EQ(g.life, 0);
    // Hearts gone during the wait: the menu, not a restart.
    g.life = 1;
    playLevel(7, [](Engine& e) { e.create("Hit").add<BulletImpact>().psTime = 1; });
    h.seconds(0.5);
    g.life = 0;
    h.seconds(0.6);
    EXPECT_EQ(engine().activeSceneName(), "Chapter1LevelsMenu");
}

TEST_F(Hazards, TwoVictimsOfOneAttemptCostOneHeart) {
    GlobalControl& g = hearts(3);
    playLevel(9, [](Engine& e) {
        e.create("Hit1").add<BulletImpact>().psTime = 0.5f;
        e.create("Hit2").add<BulletImpact>().psTime = 0.7f;
    });
    // The restart at 0.5 s takes the second impact, due at 0.7 s, away with the old scene. The
    // rebuilt pair is not due before 1.0 s, so 0.8 s sees a single loss.
    h.seconds(0.8);
    EXPECT_EQ(g.life, 2);
    EXPECT_EQ(levelLoads, 2);  // the first load and one restart
}

class Bombs : public Hazards {
protected:
    void SetUp() override {
        hearts(3);
        // The builder runs again at each restart and sets bomb and sprite anew, so they point into
        // the current scene. It uses members only, and so still works after SetUp has returned.
        playLevel(30, [&](Engine& e) {
            auto& b = box(e, "Bomb", {0, 0}, true);
            bomb = &b.add<BombScript>();
            bomb->bombTime = 2;
            sprite = &b.add<Sprite>();
            sprite->shown = false;
            box(e, "Boss", {5, 0}, false, "boss");
            box(e, "Blue", {-5, 0}, false, "Player");
        });
        h.frame();
    }
    // Puts the named object on the bomb for one frame and then back home. The second frame lets
    // the touch end, so that the next visit counts as a new one.
    void visit(const std::string& who) {
        // A weak handle: the touch may destroy the object or restart the level.
        Ref<SceneObject> o = &h.object(who);
        const Vec3 home = o->transform().position();
        o->transform().setPosition({0, 0});
        h.frame();
        // The object may be gone already or only marked to go; in both cases it must not be moved.
        if (o && !o->destroyRequested()) o->transform().setPosition(home);
        h.frame();
    }
    BombScript* bomb = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(Bombs, DormantBombIsHarmless) {
    visit("Blue");
    h.frame();
    ASSERT_NE(engine().find("Blue"), nullptr);
    EXPECT_FALSE(sprite->shown);
    EXPECT_EQ(GlobalControl::Instance->life, 3);
}

TEST_F(Bombs, BossArmsItForBombTimeAndAnArmedBombKillsAndEndsTheAttempt) {
    visit("Boss");
    EXPECT_TRUE(bomb->hit);
    EXPECT_TRUE(sprite->shown);
    h.seconds(1.0);
    visit("Boss");  // a second touch does not lengthen it
    // Just over 2 s since the first touch. Had the second touch started the time again, the bomb
    // would stay armed for about another second.
    h.seconds(1.0);
    EXPECT_FALSE(bomb->hit);
    EXPECT_FALSE(sprite->shown);
    // The bomb has gone dormant again, so the same player survives this visit and dies in the
    // armed one below.
    visit("Blue");
    ASSERT_NE(engine().find("Blue"), nullptr);

    visit("Boss");
    visit("Blue");
    EXPECT_EQ(GlobalControl::Instance->life, 2);
    EXPECT_EQ(levelLoads, 2);  // restarted
    EXPECT_EQ(engine().activeSceneIndex(), 30);
}

}  // namespace

namespace {

TEST_F(Hazards, GunWithoutABulletSaysSoOnceAndGoesOn) {
    h.scene([&](Engine& e) {
        auto& g = e.create("Gun").add<GunScript>();
        g.RepeatTime = 0.2f;
        // Set, so that the bullet is the one thing the gun lacks.
        g.SpawnPoint = &e.create("SpawnPoint");
    });
    // With a first shot at 0.5 s and one every 0.2 s, about eight shots fall due, yet one error is
    // expected.
    h.seconds(2);
    int errors = 0;
    for (auto& l : log().lines())
        if (l.level == LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(logged("GunScript on \"Gun\": Bullet is missing"));
}

}  // namespace
