/*
 * Loses levels in two ways, by a character leaving through a border and by one touching a deadly
 * object, and checks what each costs. A border waits borderDeathTime in game time, while a deadly
 * object leaves an impact effect that waits psTime in real time. Both end in a restart for one
 * heart, and the border tests also cover having no heart left. The tests read the outcome from
 * loads, which grows each time a level scene is built, and from global().life.
 */
#include <gtest/gtest.h>

#include "actors/bullet_impact.h"
#include "level/border_script.h"
#include "level/death_script.h"
#include "level_fixture.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

// The characters start three tiles apart in a column and the borders stand to either side of the
// lowest one, so nothing is out of bounds until a test moves it there.
class Losing : public LevelTest {
protected:
    // A player at the origin, a border two tiles to the left, a second border
    // two tiles to the right.
    void borderLevel(int n, int life, float deathTime = 1.5f) {
        // The scene function is kept by the rig and runs again at each restart, long after this
        // call has returned. It therefore captures deathTime by value.
        play(
            n,
            [deathTime](Engine& e) {
                e.create("Pairing").add<LevelEnder>().OneTarget = true;  // starts the level running
                character(e, "Blue", {0, 0});
                character(e, "Red", {0, 3});
                character(e, "Guy", {0, 6}, "guys");
                auto& bullet = character(e, "Bullet", {0, 9}, "bullet");
                bullet.add<Body>().gravityScale = 0;
                for (float x : {-2.0f, 2.0f}) {
                    auto& border = area(e, x < 0 ? "BorderLeft" : "BorderRight", {x, 0});
                    border.add<AudioPlayer>().clip = "fall";
                    border.add<BorderScript>().borderDeathTime = deathTime;
                }
            },
            life);
    }
    std::string scene() { return h.engine().activeSceneName(); }
};

// With a heart left the same level restarts and one heart goes. With none, levels 5 and 21 lead to
// the first chapter's menu, 30 to the second and 50 to the third, while level 64 stays where it
// is. The waits bracket the 1.5 s delay: nothing has happened after about 1.45 s, and the change
// has come 0.1 s later.
TEST_F(Losing, OutOfBoundsRestartsForAHeartOrOpensTheChaptersLevelMenu) {
    struct Case {
        int index, life;
        std::string want;
        int wantLife;
    };
    const Case cases[] = {{5, 2, "Level5", 1},          {5, 0, "Chapter1LevelsMenu", 0},
                          {30, 0, "Chapter2LevelsMenu", 0}, {50, 0, "Chapter3LevelsMenu", 0},
                          {21, 0, "Chapter1LevelsMenu", 0}, {64, 0, "Level64", 0}};
    for (const auto& c : cases) {
        LevelRig t;
        t.play(c.index, [](Engine& e) {
            character(e, "Blue", {0, 0});
            area(e, "Border", {-2, 0}).add<BorderScript>().borderDeathTime = 1.5f;
        }, c.life);
        t.moveTo("Blue", {-2, 0});
        t.h.frames(2);  // the physics step that sees it
        t.h.seconds(1.45);
        EXPECT_EQ(t.loads, 1) << c.index;
        t.h.seconds(0.1);
        EXPECT_EQ(t.h.engine().activeSceneName(), c.want) << c.index;
        // The search is anchored at position 0 because "Chapter1LevelsMenu" also contains "Level".
        // Menu scenes do not raise loads, so 2 is expected just where the level restarts.
        EXPECT_EQ(t.loads, c.want.rfind("Level", 0) == 0 && c.index != 64 ? 2 : 1) << c.index;
        EXPECT_EQ(t.global().life, c.wantLife) << c.index;
    }
}

TEST_F(Losing, APauseHoldsTheBordersRestart) {
    borderLevel(5, 2);
    moveTo("Blue", {-2, 0});
    h.frames(2);
    EXPECT_EQ(h.object("BorderLeft").get<AudioPlayer>()->started.size(), 1u);
    h.seconds(1);
    menu().PauseButton();
    h.seconds(10);
    EXPECT_EQ(loads, 1);
    menu().ResumeButton();
    h.seconds(0.45);
    EXPECT_EQ(loads, 1);
    h.seconds(0.1);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(global().life, 1);
}

TEST_F(Losing, BulletsVanishAtTheBorderAndNeitherBulletsNorGuysLoseTheLevel) {
    borderLevel(5, 2, 0.2f);
    global().sound = 1;
    moveTo("Bullet", {2, 0});
    moveTo("Guy", {-2, 0});
    h.frames(2);
    h.frame();
    EXPECT_EQ(h.engine().find("Bullet"), nullptr);
    EXPECT_NE(h.engine().find("Guy"), nullptr);
    // Ten times the border's delay of 0.2 s, so a restart set off by the bullet or by Guy would
    // have happened by now.
    h.seconds(2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(global().life, 2);
    // A player with sound off: the level is lost, silently.
    moveTo("Blue", {2, 0});
    h.seconds(0.3);
    EXPECT_EQ(loads, 2);
}

// Each border starts its own 0.5 s wait, and both have run out by 0.6 s. The level is rebuilt once
// and life goes from 3 to 2, not to 1.
TEST_F(Losing, TwoCharactersOutAtTwoBordersCostOneHeart) {
    borderLevel(5, 3, 0.5f);
    moveTo("Blue", {-2, 0});
    moveTo("Red", {2, 0});
    h.seconds(0.6);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(global().life, 2);
}

// A level with two deadly objects whose effect ends the attempt `psTime`
// seconds of real time after a death, and a second character with its goal.
void deadlyLevel(LevelRig& t, int life, float psTime = 1) {
    t.play(
        5,
        [psTime](Engine& e) {
            auto& effect = e.create("Impact");
            // The template is parked far from the action, so an effect found at a deadly object's
            // position was put there by the death.
            effect.transform().setPosition({50, 50});
            effect.setActive(false);  // a template kept in the scene
            effect.add<BulletImpact>().psTime = psTime;
            LevelRig::area(e, "Spikes", {3, 0}).add<DeathScript>().particleGameobject = &effect;
            LevelRig::area(e, "Spikes2", {3, 3}).add<DeathScript>().particleGameobject = &effect;
            LevelRig::character(e, "Blue", {0, 0});
            LevelRig::character(e, "Guy", {0, 3}, "guys");
            LevelRig::character(e, "Rock", {0, 6}, "Untagged");
            LevelRig::character(e, "Hero", {6, 6}).add<LevelEnder>().OneTarget = true;
            LevelRig::area(e, "Goal", {8, 6}, "lvlEnder");
        },
        life);
}

// The template bears the name "Impact" too, and the activeSelf check keeps it out of the count.
// Collect the list afresh after stepping frames, since a restart discards the objects it points
// to.
std::vector<SceneObject*> effects(LevelRig& t) {
    std::vector<SceneObject*> out;
    for (auto* o : t.h.engine().allObjects())
        if (o->name() == "Impact" && o->activeSelf()) out.push_back(o);
    return out;
}

using Deadly = LevelTest;

// Rock has neither the player's tag nor "guys", so it passes without harm and leaves Spikes in
// place. Blue outlives the contact for a moment: still there after two frames, gone 0.12 s later.
TEST_F(Deadly, ACharacterTouchingItDiesWithAnEffectAndTheObjectGoes) {
    deadlyLevel(*this, 3);
    moveTo("Rock", {3, 0});
    h.frames(2);
    EXPECT_NE(h.engine().find("Rock"), nullptr);
    EXPECT_NE(h.engine().find("Spikes"), nullptr);
    moveTo("Blue", {3, 0});
    h.frames(2);
    EXPECT_EQ(h.engine().find("Spikes"), nullptr);
    ASSERT_EQ(effects(*this).size(), 1u);
    EXPECT_EQ(effects(*this)[0]->transform().position(), (Vec3{3, 0}));
    EXPECT_NE(h.engine().find("Blue"), nullptr);
    h.seconds(0.12);
    EXPECT_EQ(h.engine().find("Blue"), nullptr);
    // The impact restarts the level for a heart, in real time.
    h.engine().setTimeScale(0);
    // Game time stands still here, yet this second and the 0.12 s before it exceed the effect's
    // psTime of 1.
    h.seconds(1);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(global().life, 2);
    // A secondary character dies the same way.
    h.frame();
    moveTo("Guy", {3, 3});
    h.frames(2);
    EXPECT_EQ(effects(*this).size(), 1u);
    h.seconds(0.12);
    EXPECT_EQ(h.engine().find("Guy"), nullptr);
}

// Both effects reach their psTime of 1 within the 1.2 s, and still one restart and one heart are
// counted, 3 to 2.
TEST_F(Deadly, TwoVictimsAtOnceCostOneHeart) {
    deadlyLevel(*this, 3);
    moveTo("Blue", {3, 0});
    moveTo("Guy", {3, 3});
    h.frames(2);
    EXPECT_EQ(effects(*this).size(), 2u);
    h.seconds(1.2);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(global().life, 2);
}

TEST_F(Deadly, AnImpactStillWaitingWhenTheLevelIsWonChangesNothing) {
    deadlyLevel(*this, 3);
    moveTo("Guy", {3, 3});
    arrive("Hero", {8, 6});
    h.seconds(0.3);
    ASSERT_TRUE(won());
    // This runs well past the effect's psTime of 1, so its wait ends after the win. The level must
    // not reload, no heart may go, and the game must stay frozen at time scale 0.
    h.seconds(2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(global().life, 3);
    EXPECT_EQ(h.time().timeScale, 0);

}

}  // namespace
