#include <gtest/gtest.h>

#include "actor_scene.h"
#include "actors/empty_block.h"
#include "actors/ice_berg.h"
#include "actors/iceberg_ray.h"
#include "movement/animation_controller.h"
#include "movement/grid_manager.h"
#include "platform/tilemap.h"

using namespace zubo;

namespace {

class Ice : public zubo::testing::ActorScene {
protected:
    // A 7x3 grid floor, an ice block at (3, 1) breaking to the right, a
    // player at (0, 1) with its movement status, and a bullet far off.
    template <class IceType>
    IceType& level(typename IceType::Direction breaks) {
        IceType* ice = nullptr;
        h.scene([&](Engine& e) {
            auto& grid = e.create("Grid");
            auto& tiles = grid.add<TileMap>();
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 3; ++y) tiles.setTile(x, y);
            grid.add<Grid::GridManager>();
            auto& block = e.create("Ice Block");
            block.transform().setPosition({3, 1});
            animator(block, {"Ice Ex"});
            block.add<AudioPlayer>().clip = "crack";
            auto& trigger = box(e, "Ice", {3, 1}, true, "Untagged", &block);
            ice = &trigger.add<IceType>();
            ice->direction = breaks;
            ice->particle = &trigger.add<ParticleEffect>();
            box(e, "Blue", {0, 1}, false, "Player").template add<movement::AnimationController>();
            box(e, "Bullet", {0, -20}, true, "bullet").add<Body>().gravityScale = 0;
        });
        h.frame();
        return *ice;
    }
    // The player glides into the block from the side it comes from.
    void runInto(Vec2 from, Vec2 step) {
        SceneObject& blue = h.object("Blue");
        h.engine().physics().teleport(blue, from);
        h.frame();
        for (int i = 0; i < 8 && !blue.destroyRequested(); ++i) {
            blue.transform().translate(step);
            h.frame();
        }
    }
    bool iceStands() { return engine().find("Ice Block") != nullptr; }
    AnimationPlayer& iceAnim() { return *h.object("Ice Block").get<AnimationPlayer>(); }
};

TEST_F(Ice, OnlyAPlayerMovingInTheBlocksDirectionBreaksIt) {
    struct Case {
        Vec2 from, step;
        bool breaks;
    };
    const Case cases[] = {
        {{1, 1}, {0.25f, 0}, true},    // moving right
        {{5, 1}, {-0.25f, 0}, false},  // left
        {{3, -1}, {0, 0.25f}, false},  // up
        {{3, 3}, {0, -0.25f}, false},  // down
    };
    for (const auto& c : cases) {
        level<IcebergRay>(IcebergRay::Direction::right);
        runInto(c.from, c.step);
        EXPECT_EQ(iceAnim().hasPlayed("Ice Ex"), c.breaks) << c.step.x << "," << c.step.y;
        h.seconds(0.6);
        EXPECT_EQ(iceStands(), !c.breaks);
    }
}

TEST_F(Ice, AStandingPlayerNeverBreaksIt) {
    level<IcebergRay>(IcebergRay::Direction::right);
    SceneObject& block = h.object("Ice Block");
    block.setActive(false);
    runInto({1, 1}, {0.25f, 0});
    h.frames(2);
    EXPECT_EQ(h.object("Blue").get<movement::AnimationController>()->status, "standing");
    block.setActive(true);  // the block's trigger now finds the player at rest inside it
    h.seconds(1);
    EXPECT_TRUE(iceStands());
    EXPECT_FALSE(iceAnim().hasPlayed("Ice Ex"));
}

TEST_F(Ice, GridBlockHoldsItsCellFromTheFirstFrameAndFreesItAtTheBreak) {
    auto& ice = level<IceBerg>(IceBerg::Direction::right);
    EXPECT_TRUE(Grid::GridManager::IsFilled({3, 1}));
    runInto({1, 1}, {0.25f, 0});
    EXPECT_TRUE(ice.broken());
    EXPECT_FALSE(Grid::GridManager::IsFilled({3, 1}));  // free at once
    EXPECT_TRUE(iceStands());                            // the block goes 0.5 s later
    EXPECT_EQ(h.object("Ice Block").get<AudioPlayer>()->started.size(), 1u);
    // A second contact before the block vanishes plays the break again, but a
    // character that took the freed cell keeps it.
    Grid::GridManager::Fill({3, 1});
    ice.IcebergAction();
    EXPECT_TRUE(Grid::GridManager::IsFilled({3, 1}));
    EXPECT_EQ(ice.particle->plays, 2);
    EXPECT_EQ(h.object("Ice Block").get<AudioPlayer>()->started.size(), 2u);
    h.seconds(0.6);
    EXPECT_FALSE(iceStands());
}

TEST_F(Ice, BulletsVanishInIceAndEmptyBlocks) {
    auto& ice = level<IcebergRay>(IcebergRay::Direction::right);
    SceneObject& bullet = h.object("Bullet");
    bullet.transform().setPosition({3, 1});
    h.frame();
    h.frame();
    EXPECT_EQ(engine().find("Bullet"), nullptr);
    EXPECT_EQ(ice.particle->plays, 1);  // splinters, and the block stays whole
    EXPECT_FALSE(iceAnim().hasPlayed("Ice Ex"));
    h.seconds(1);
    EXPECT_TRUE(iceStands());

    // An empty block without particles swallows the bullet and sounds.
    h.scene([&](Engine& e) {
        auto& b = box(e, "Empty", {0, 0}, true);
        b.add<EmptyBlock>();
        b.add<AudioPlayer>().clip = "pop";
        box(e, "Bullet", {0, -20}, true, "bullet").add<Body>().gravityScale = 0;
        box(e, "Blue", {0, -30}, false, "Player");
    });
    h.frame();
    h.object("Blue").transform().setPosition({0, 0});
    h.frame();
    h.object("Bullet").transform().setPosition({0, 0});
    h.frame();
    h.frame();
    EXPECT_EQ(engine().find("Bullet"), nullptr);
    EXPECT_NE(engine().find("Blue"), nullptr);
    EXPECT_EQ(h.object("Empty").get<AudioPlayer>()->started.size(), 1u);
}

}  // namespace
