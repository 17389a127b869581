/*
 * Checks trigger events, ray and overlap queries, bodies under force, and the sweep that finds
 * triggers crossed between two steps. Most tests build a scene in a headless engine, move objects
 * through their transforms and run frames; recorder components append each trigger callback to one
 * shared log, whose order is part of what is expected. Queries are asked directly, without a frame
 * in between where the test is about seeing changes at once. The last test calls the sweep
 * function on bare shapes and needs no engine.
 */
#include "platform/physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/swept_overlap.h"

using namespace zubo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using EventLog = std::vector<std::string>;

// Writes "<own object> <event> <other object>" for every trigger callback.
class Recorder : public Component {
public:
    // Keeps a pointer to the log, not a copy, so that several recorders write into one list and
    // the order between objects shows.
    explicit Recorder(EventLog& log) : log_(&log) {}
    void onTriggerEnter(Collider& o) override { add("enter", o); }
    void onTriggerStay(Collider& o) override { add("stay", o); }
    void onTriggerExit(Collider& o) override { add("exit", o); }

private:
    // A walker entering a coin gives "Coin enter Walker" on the coin's recorder and "Walker enter
    // Coin" on the walker's.
    void add(const char* what, Collider& o) { log_->push_back(object().name() + " " + what + " " + o.object().name()); }
    EventLog* log_;
};

// A coin that is picked up: it hides its own object on the first enter.
class HideOnEnter : public Component {
public:
    void onTriggerEnter(Collider&) override { object().setActive(false); }
};

// Applies a force in each fixed step until its steps run out. It needs a Body on the same object,
// since the result of get is used without a null check.
class Push : public Component {
public:
    Vec2 force;
    bool relative = false;
    // Practically without end: at 50 steps a second this lasts for months.
    int steps = 1 << 30;
    void fixedUpdate() override {
        // The test sees the count before it is lowered, so steps = 1 pushes in the first fixed
        // step and returns in the second.
        if (steps-- <= 0) return;
        auto* b = get<Body>();
        relative ? b->addRelativeForce(force) : b->addForce(force);
    }
};

// Holds a harness whose frames are as long as a physics step, so a test can count events frame by
// frame. The scene helpers are static and take the engine, so they work inside the scene
// callbacks.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : h(options()) {}
    static HeadlessOptions options() {
        HeadlessOptions o;
        o.frameSeconds = 0.02;  // one physics step per frame
        return o;
    }
    Physics& physics() { return h.engine().physics(); }

    // The collider keeps its default size of one unit square around the object, which the expected
    // numbers below rely on: a box at x = 3 has its left face at 2.5.
    static SceneObject& box(Engine& e, const std::string& name, Vec2 at, bool trigger = false, int layer = 0) {
        auto& o = e.create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        o.add<BoxCollider>().isTrigger = trigger;
        return o;
    }
    static SceneObject& circle(Engine& e, const std::string& name, Vec2 at, float radius, bool trigger = false,
                               int layer = 0) {
        auto& o = e.create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        auto& c = o.add<CircleCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    // Keeps the order of the hits, because the ray tests check that order as well.
    std::vector<std::string> names(const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (auto& hit : hits) out.push_back(hit.object()->name());
        return out;
    }

    zubo::testing::Harness h;
    EventLog log;
};

TEST_F(PhysicsTest, CodeMovedObjectEntersStaysInAndLeavesStaticTrigger) {
    SceneObject* walker = nullptr;
    h.scene([&](Engine& e) {
        box(e, "Coin", {5, 0}, true).add<Recorder>(log);
        // A tile under the coin since the start: two never-moved statics say nothing.
        box(e, "Tile", {5, 0}).add<Recorder>(log);
        walker = &box(e, "Walker", {0, 0});
        walker->add<Recorder>(log);
    });
    // Tile by tile: at 4 the walker only touches the coin, which is no overlap.
    for (float x : {3.0f, 4.0f}) {
        // The coin covers x 4.5 to 5.5. At 3 the walker ends at 3.5, and at 4 it ends exactly on
        // the coin's edge.
        walker->transform().setPosition({x, 0});
        h.frame();
    }
    EXPECT_THAT(log, IsEmpty());
    walker->transform().setPosition({5, 0});
    h.frame();
    // The step that finds the overlap reports both enters and then already both stays, so a first
    // frame inside gives four lines.
    EXPECT_THAT(log, ElementsAre("Coin enter Walker", "Walker enter Coin", "Coin stay Walker", "Walker stay Coin"));
    log.clear();
    // The walker now covers 4.9 to 5.9 and still overlaps the coin. Moving inside a trigger gives
    // one stay per side and step, and no second enter.
    walker->transform().setPosition({5.4f, 0});
    h.frame();
    h.frame();
    EXPECT_THAT(log, ElementsAre("Coin stay Walker", "Walker stay Coin", "Coin stay Walker", "Walker stay Coin"));
    log.clear();
    walker->transform().setPosition({7, 0});
    h.frame();
    // The second frame would show an exit reported twice, or a stay that goes on after it.
    h.frame();
    EXPECT_THAT(log, ElementsAre("Coin exit Walker", "Walker exit Coin"));
}

TEST_F(PhysicsTest, TwoTriggersCountWhenOneMoves) {
    SceneObject* mover = nullptr;
    h.scene([&](Engine& e) {
        circle(e, "Zone", {0, 0}, 0.5f, true).add<Recorder>(log);
        mover = &circle(e, "Sensor", {3, 0}, 0.5f, true);
        mover->add<Recorder>(log);
    });
    // The centres are 0.5 apart and the radii add up to 1, so the circles overlap. Neither object
    // has a Body: being moved by code is enough for the pair to count.
    mover->transform().setPosition({0.5f, 0});
    h.frame();
    EXPECT_THAT(log, ElementsAre("Zone enter Sensor", "Sensor enter Zone", "Zone stay Sensor", "Sensor stay Zone"));
}

TEST_F(PhysicsTest, LeavingByDisableDeactivateOrDestroyReportsExitOnce) {
    enum class How { DisableCollider, DeactivateObject, DestroyObject, DestroyTrigger };
    struct Case {
        How how;
        std::vector<std::string> expected;
    };
    // Who hears the exit depends on who is still there to listen. A deactivated or destroyed
    // object gets no callback itself, while the one left behind is told.
    const Case cases[] = {
        // The walker's own recorder is still enabled when only its collider goes.
        {How::DisableCollider, {"Coin exit Walker", "Walker exit Coin"}},
        {How::DeactivateObject, {"Coin exit Walker"}},
        // An object whose destroy was asked is gone for triggers from the next step.
        {How::DestroyObject, {"Coin exit Walker"}},
        {How::DestroyTrigger, {"Walker exit Coin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        SceneObject *walker = nullptr, *coin = nullptr;
        h.scene([&](Engine& e) {
            coin = &box(e, "Coin", {0, 0}, true);
            coin->add<Recorder>(log);
            walker = &box(e, "Walker", {3, 0});
            walker->add<Recorder>(log);
        });
        // The walker is built outside the coin and moved in, because two colliders that have never
        // moved report nothing to each other.
        walker->transform().setPosition({0, 0});
        h.frame();
        // Drops the enter and stay lines, so that only what the leaving causes is compared.
        log.clear();
        switch (c.how) {
            case How::DisableCollider: walker->get<BoxCollider>()->setEnabled(false); break;
            case How::DeactivateObject: walker->setActive(false); break;
            case How::DestroyObject: h.engine().destroy(*walker); break;
            case How::DestroyTrigger: h.engine().destroy(*coin); break;
        }
        h.frame();
        // A second frame after the exit, to show that it is not repeated.
        h.frame();
        EXPECT_EQ(log, c.expected);
        log.clear();
    }
}

TEST_F(PhysicsTest, TriggerHiddenByItsOwnEnterStillReachesBothSidesInOrder) {
    SceneObject *walker = nullptr, *late = nullptr;
    h.scene([&](Engine& e) {
        auto& coin = box(e, "Coin", {0, 0}, true);
        coin.add<HideOnEnter>();
        coin.add<Recorder>(log);  // after the hider: the coin is inactive by then
        walker = &box(e, "Walker", {3, 0});
        walker->add<Recorder>(log);
        late = &box(e, "Late", {-3, 0});  // enters in the same step, after the walker
        late->add<Recorder>(log);
    });
    walker->transform().setPosition({0, 0});
    // Half a tile above the centre, this one overlaps the coin and the walker alike. The walker is
    // no trigger, so that pair reports nothing.
    late->transform().setPosition({0, 0.5f});
    h.frame();
    h.frame();
    // The late one's enter was never delivered, so it gets no exit either.
    EXPECT_THAT(log, ElementsAre("Walker enter Coin", "Walker exit Coin"));
}

TEST_F(PhysicsTest, RayReportsEveryHitNearestFirstWithinTheMask) {
    h.scene([&](Engine& e) {
        // The ray starts inside these two: they are not reported.
        box(e, "Self", {0, 0}, false, 10);
        circle(e, "Halo", {0, 0}, 0.8f, true, 10);
        // The boxes are created out of order along the ray, so a correct result needs sorting by
        // distance.
        box(e, "Far", {9, 0}, false, 10);
        circle(e, "Trigger", {5, 0}, 0.5f, true, 10);
        box(e, "OtherLayer", {7, 0}, false, 3);
        box(e, "Near", {3, 0}, false, 10);
        // Its near face is at 24.5, past the ray's length of 20.
        box(e, "Beyond", {25, 0}, false, 10);
    });
    std::vector<RayHit> hits;
    // The direction is not of unit length. Only its heading counts: the length of 20 and the
    // distances below are in world units, so Near is hit at 3 - 0.5 = 2.5.
    physics().rayCastAll({0, 0}, {5, 0}, 20, layerBit(10), hits);
    ASSERT_THAT(names(hits), ElementsAre("Near", "Trigger", "Far"));
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    EXPECT_FLOAT_EQ(hits[2].point.x, 8.5f);
    // The normal points out of the face that was hit, back towards the start of the ray.
    EXPECT_FLOAT_EQ(hits[2].normal.x, -1.0f);
    // Without a mask all layers are seen, and the box on layer 3 takes its place at 6.5, between
    // the trigger at 4.5 and Far at 8.5.
    EXPECT_THAT(names(physics().rayCastAll({0, 0}, {1, 0}, 20)), ElementsAre("Near", "Trigger", "OtherLayer", "Far"));

    // Degenerate rays meet nothing (and must not reach Box2D's asserts).
    struct Degenerate {
        Vec2 direction;
        float length;
    };
    for (auto d : {Degenerate{{1, 0}, 0}, Degenerate{{0, 0}, 20}, Degenerate{{1, 0}, -3}}) {
        // hits still holds the three results from above when the first of these runs, so the call
        // has to clear the list even if it casts nothing.
        physics().rayCastAll({0, 0}, d.direction, d.length, kAllLayers, hits);
        EXPECT_THAT(hits, IsEmpty());
    }
}

TEST_F(PhysicsTest, QueriesSeeCodeChangesAtOnce) {
    SceneObject* door = nullptr;
    h.scene([&](Engine& e) { door = &box(e, "Door", {3, 0}, false, 10); });
    h.frame();
    // No frame runs between the changes below and the queries. Each query has to see the new
    // position, layer or scale by itself, not the state of the last step.
    door->transform().setPosition({0, 6});
    EXPECT_THAT(names(physics().rayCastAll({0, 0}, {1, 0}, 20, layerBit(10))), IsEmpty());
    EXPECT_THAT(names(physics().rayCastAll({0, 0}, {0, 1}, 20, layerBit(10))), ElementsAre("Door"));
    door->setLayer(0);
    EXPECT_THAT(names(physics().rayCastAll({0, 0}, {0, 1}, 20, layerBit(10))), IsEmpty());
    door->transform().setLocalScale({1, 4});  // now spans y 4..8
    // Asks for all layers, since the door has just left layer 10. Its lower face is at 6 - 2 = 4.
    auto hits = physics().rayCastAll({0, 0}, {0, 1}, 20);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].distance, 4.0f);
}

TEST_F(PhysicsTest, OverlapQueriesAreExactShapeTests) {
    SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
    h.scene([&](Engine& e) {
        a = &box(e, "A", {0, 0});
        b = &circle(e, "B", {0.9f, 0}, 0.5f, true, 4);
        // Turned by 45 degrees, its corner reaches 0.707 from the centre, to x = -0.443, past A's
        // left edge at -0.5. Unturned it would end at -0.65.
        c = &box(e, "C", {-1.15f, 0});  // reaches A only because it is turned
        c->transform().setRotation(45);
    });
    // Hides the fixture's helper of the same name, which takes ray hits. The names are sorted
    // because the order of overlap results is not under test.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* x : cs) out.push_back(x->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_TRUE(physics().overlapping(*a->get<Collider>(), *b->get<Collider>()));
    EXPECT_TRUE(physics().overlapping(*a->get<Collider>(), *c->get<Collider>()));
    // B begins at x = 0.4 and C ends at -0.443, so A lies between them and they do not meet.
    EXPECT_FALSE(physics().overlapping(*b->get<Collider>(), *c->get<Collider>()));
    // Inside B's bounding box as well, but 0.636 from its centre with a radius of 0.5, so B must
    // not be listed.
    EXPECT_THAT(names(physics().overlapPoint({0.45f, 0.45f})), ElementsAre("A"));
    EXPECT_THAT(names(physics().overlapPoint({1.2f, 0.3f})), ElementsAre("B"));
    EXPECT_THAT(names(physics().overlapPoint({1.3f, 0.4f})), IsEmpty());  // in B's bounds, outside its circle
    // The second argument is the full size, not half of it: this box covers x 0.35 to 0.55, which
    // takes in A's edge at 0.5 and B's at 0.4.
    EXPECT_THAT(names(physics().overlapBox({0.45f, 0}, {0.2f, 0.2f})), ElementsAre("A", "B"));
    EXPECT_THAT(names(physics().overlapBox({0.45f, 0}, {0.2f, 0.2f}, layerBit(4))), ElementsAre("B"));
    // The lower edge is at 1.4 - 1 = 0.4, just below A's top at 0.5. Raised by 0.1 in the next
    // check, it only meets that top.
    EXPECT_THAT(names(physics().overlapBox({0, 1.4f}, {1, 2})), ElementsAre("A"));
    EXPECT_THAT(names(physics().overlapBox({0, 1.5f}, {1, 2})), IsEmpty());  // only touches A's top
}

TEST_F(PhysicsTest, ContinuousForceMovesABodyAndItsTransformFollows) {
    SceneObject *cube = nullptr, *bullet = nullptr;
    h.scene([&](Engine& e) {
        cube = &box(e, "Cube", {0, 0});
        auto& body = cube->add<Body>();
        body.mass = 4;
        body.gravityScale = 0;
        cube->add<Push>().force = {10, 0};
        // The rider has no Body of its own, so it moves with its parent's, and its weight counts
        // as part of that body's mass of 4.
        auto& rider = e.create("Rider", cube);  // its collider is part of the cube's body
        rider.transform().setLocalPosition({0, 2});
        rider.add<BoxCollider>();

        bullet = &box(e, "Bullet", {0, -10});
        bullet->transform().setRotation(90);
        bullet->add<Body>().gravityScale = 0;
        auto& push = bullet->add<Push>();
        push.force = {0, -10};  // local down is world +x
        push.relative = true;
        push.steps = 1;  // given once
    });
    h.frames(50);  // one second
    // a = F / m = 2.5: v = 2.5; x sums v over the steps (semi-implicit Euler):
    // 1.275. The mass covers both fixtures of the cube's body.
    EXPECT_NEAR(cube->get<Body>()->velocity().x, 2.5f, 1e-3f);
    // The speed grows by 2.5 * 0.02 = 0.05 a step, and each step moves by its new speed: 0.02 *
    // 0.05 * (1 + 2 + ... + 50) = 1.275.
    EXPECT_NEAR(cube->transform().position().x, 1.275f, 1e-3f);
    EXPECT_NEAR(cube->transform().position().y, 0.0f, 1e-6f);
    // A ray at the rider's height, y = 2, finds only the rider. This shows that a child's collider
    // follows the body: its left face is at 1.275 - 0.5 = 0.775.
    auto hits = physics().rayCastAll({-5, 2}, {1, 0}, 20);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object()->name(), "Rider");
    EXPECT_NEAR(hits[0].point.x, 0.775f, 1e-3f);
    // One step of 10 on a body of mass 1: 0.2 units per second, then it coasts.
    EXPECT_NEAR(bullet->get<Body>()->velocity().x, 0.2f, 1e-4f);
    EXPECT_NEAR(bullet->get<Body>()->velocity().y, 0.0f, 1e-4f);
    // 50 steps of 0.02 at 0.2 units a second make 0.2. The push acted before the first move, so
    // that step counts as well.
    EXPECT_NEAR(bullet->transform().position().x, 0.2f, 1e-3f);

    // Setting a body's transform teleports it; it keeps its velocity.
    cube->transform().setPosition({0, 20});
    h.frame();
    // One more step of force raises the speed from 2.5 to 2.55, and the cube moves on from x = 0
    // with it. A teleport that reset the velocity would give 0.05 * 0.02 instead.
    EXPECT_NEAR(cube->transform().position().x, 2.55f * 0.02f, 1e-3f);
    EXPECT_NEAR(cube->transform().position().y, 20.0f, 1e-6f);

    // Without its body the cube stops, and its colliders stay where they are.
    cube->get<Body>()->setEnabled(false);
    // Read before the frames run, so that any further drift would show as a difference.
    Vec3 at = cube->transform().position();
    h.frames(3);
    EXPECT_EQ(cube->transform().position(), at);
    // The rider's collider must outlive the parent's body. The cube is at y = 20 now, which puts
    // the rider at 22.
    hits = physics().rayCastAll({-5, 22}, {1, 0}, 20);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object()->name(), "Rider");
    EXPECT_NEAR(hits[0].point.x, at.x - 0.5f, 1e-4f);
}

}  // namespace

namespace {

// Leaving a trigger because the scene goes away is no exit. Handlers that ran then would act on
// objects already being torn down.
TEST(PhysicsTeardown, UnloadingASceneReportsNoExits) {
    zubo::testing::Harness h;
    EventLog log;
    // The coin and the guy overlap at the origin from the start. The guy's Body makes the pair
    // count without either being moved by code.
    h.engine().setSceneList({{"Level",
                              [&](Engine& e) {
                                  auto& coin = e.create("Coin");
                                  coin.add<BoxCollider>().isTrigger = true;
                                  coin.add<Recorder>(log);
                                  auto& guy = e.create("Guy");
                                  guy.add<BoxCollider>();
                                  guy.add<Body>().gravityScale = 0;
                                  guy.add<Recorder>(log);
                              }},
                             {"Menu", [](Engine&) {}}});
    h.engine().loadSceneNow(0);
    h.frames(3);
    // Guards the test itself: if the pair had never been reported, the silence at the unload would
    // prove nothing.
    ASSERT_FALSE(log.empty());
    log.clear();
    // This only asks for the change, unlike loadSceneNow above. The old scene still gets the
    // physics step of the next frame.
    h.engine().loadScene(1);
    h.frame();  // its physics step still sees the pair; the unload says nothing
    EXPECT_THAT(log, ElementsAre("Coin stay Guy", "Guy stay Coin"));
}

}  // namespace

namespace {

// Moves its object along x at `speed` tiles a second, frame by frame, as a
// walker or a glide moved by code does.
class Runner : public Component {
public:
    // In tiles per second; at 0 the object stands still.
    float speed = 0;
    Vec2 way{1, 0};
    // Moves through the transform, so physics takes it as a path to be checked along its way and
    // not as a teleport.
    void update() override { transform().translate(Vec3(way * (speed * time().deltaTime))); }
};

// Keeps the lines that begin with the prefix, in order. rfind with position 0 can match only at
// the very start of a line.
std::vector<std::string> only(const EventLog& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& line : log)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

TEST(PhysicsPaths, AOneTileTriggerCrossedAtAnySpeedAndFrameRateIsEnteredAndLeftOnce) {
    // At 200 tiles a second and 30 Hz a frame moves the box 6.7 tiles, while it overlaps the tile
    // only for x between 4 and 6. It can cross without ever ending a frame inside, so end
    // positions alone would miss it.
    for (float speed : {5.0f, 35.0f, 200.0f})
        for (double fps : {30.0, 144.0}) {
            SCOPED_TRACE(std::to_string(speed) + " tiles/s at " + std::to_string(int(fps)) + " Hz");
            HeadlessOptions o;
            o.frameSeconds = 1 / fps;
            zubo::testing::Harness h(o);
            EventLog log;
            SceneObject* mover = nullptr;
            h.scene([&](Engine& e) {
                auto& tile = e.create("Tile");
                tile.transform().setPosition({5, 0});
                tile.add<BoxCollider>().isTrigger = true;
                tile.add<Recorder>(log);
                mover = &e.create("Mover");
                mover->add<BoxCollider>();
                mover->add<Recorder>(log);
                mover->add<Runner>().speed = speed;
            });
            while (mover->transform().position().x < 12) h.frame();
            // Neither frame rate nor speed may add or lose an event: exactly one enter and one
            // exit.
            EXPECT_THAT(only(log, "Tile enter"), ElementsAre("Tile enter Mover"));
            EXPECT_THAT(only(log, "Tile exit"), ElementsAre("Tile exit Mover"));
            // The mover's own side hears the same, enter first; a stay only
            // where a step found it inside.
            const auto own = only(log, "Mover");
            // Has to stop the test before front and back are used, as both need a filled list.
            ASSERT_GE(own.size(), 2u);
            EXPECT_EQ(own.front(), "Mover enter Tile");
            EXPECT_EQ(own.back(), "Mover exit Tile");
        }
}

TEST(PhysicsPaths, ATriggerTouchedEdgeToEdgeIsNeverEntered) {
    struct Case {
        const char* what;
        Vec2 from, way;
        float speed, until;  // runs until x (or y) passes `until`
    };
    // In each case the box shares an edge with the tile at (5, 0) and never covers part of it:
    // passing one row above, halting at x = 4 where the faces meet at 4.5, or running down the
    // column beside it.
    const Case cases[] = {
        {"sliding past along the next row", {0, 1}, {1, 0}, 200, 12},
        {"stopping against it", {0, 0}, {1, 0}, 35, 4},
        {"sliding down beside it", {4, 6}, {0, -1}, 35, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zubo::testing::Harness h;
        EventLog log;
        SceneObject* mover = nullptr;
        h.scene([&](Engine& e) {
            auto& tile = e.create("Tile");
            tile.transform().setPosition({5, 0});
            tile.add<BoxCollider>().isTrigger = true;
            tile.add<Recorder>(log);
            mover = &e.create("Mover");
            mover->transform().setPosition(c.from);
            mover->add<BoxCollider>();
            auto& run = mover->add<Runner>();
            run.speed = c.speed;
            run.way = c.way;
        });
        // The limit ends the loop even if the mover makes no progress.
        for (int guard = 0; guard < 1000; ++guard) {
            const Vec3 p = mover->transform().position();
            // Turns the two directions into one growing number. Moving down, y = -6.2 becomes 6.2
            // and is compared with 6.
            const float along = c.way.x != 0 ? p.x : -p.y;
            const float end = c.way.x != 0 ? c.until : -c.until;
            if (along >= end) {
                // Put exactly at the end: touching, not overlapping.
                mover->transform().setPosition(c.way.x != 0 ? Vec2{c.until, p.y} : Vec2{p.x, c.until});
                // The speed has to go to 0 as well, or the next update would carry the mover off
                // the edge it was just put on.
                mover->get<Runner>()->speed = 0;
                break;
            }
            h.frame();
        }
        h.frames(3);
        EXPECT_THAT(log, IsEmpty());
    }
}

TEST(PhysicsPaths, TwoTriggersCrossedInOneStepAreEnteredInPathOrder) {
    // The triggers are created in the same order for both directions. Only sorting by the path
    // gives Five before Three on the way left.
    for (float way : {1.0f, -1.0f}) {
        SCOPED_TRACE(way > 0 ? "rightwards" : "leftwards");
        HeadlessOptions o;
        o.frameSeconds = 0.02;  // one step a frame
        zubo::testing::Harness h(o);
        EventLog log;
        SceneObject* mover = nullptr;
        h.scene([&](Engine& e) {
            for (auto [name, x] : {std::pair<const char*, float>{"Three", 3}, {"Five", 5}}) {
                auto& t = e.create(name);
                t.transform().setPosition({x, 0});
                t.add<BoxCollider>().isTrigger = true;
            }
            mover = &e.create("Mover");
            // Both ends, 0 and 8, are clear of the triggers, so what is logged comes from the path
            // alone.
            mover->transform().setPosition({way > 0 ? 0.0f : 8.0f, 0});
            mover->add<BoxCollider>();
            mover->add<Recorder>(log);
        });
        // Lets a step see the mover at its start, so the jump that follows has a place to begin
        // from.
        h.frame();
        // Going right, Three is overlapped for x from 2 to 4 and Five from 4 to 6, so one exit and
        // the next enter fall on the same point halfway along.
        mover->transform().setPosition({way > 0 ? 8.0f : 0.0f, 0});  // eight tiles in one step
        h.frame();
        // Tiles side by side only touch: one is left before the next is entered.
        if (way > 0)
            EXPECT_THAT(log, ElementsAre("Mover enter Three", "Mover exit Three", "Mover enter Five", "Mover exit Five"));
        else
            EXPECT_THAT(log, ElementsAre("Mover enter Five", "Mover exit Five", "Mover enter Three", "Mover exit Three"));
    }
}

TEST(PhysicsPaths, ATeleportPassesThroughNothing) {
    zubo::testing::Harness h;
    EventLog log;
    SceneObject* mover = nullptr;
    h.scene([&](Engine& e) {
        auto& t = e.create("Tile");
        t.transform().setPosition({4, 0});
        t.add<BoxCollider>().isTrigger = true;
        t.add<Recorder>(log);
        mover = &e.create("Mover");
        mover->add<BoxCollider>();
    });
    h.frame();
    // Jumps from 0 to 8 straight over the tile at 4. The same move made through setPosition would
    // be swept and would report an enter and an exit; teleport leaves no path.
    h.engine().physics().teleport(*mover, {8, 0, 0});
    h.frames(2);
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace

namespace {

// The centre of a shape is where it is at the end of the step, and motion is how it got there. A
// box at 4 with motion 8 came from -4. It overlaps a unit box at 0 while its x is between -1 and
// 1, which is from 3/8 to 5/8 of the step.
TEST(SweptOverlap, CirclesAndBoxesOverlapOverTheRightPartOfTheStep) {
    auto box = [](Vec2 c, Vec2 motion = {}) {
        SweptShape s;
        s.centre = c;
        // These are half sizes, so each box is one unit square.
        s.hx = s.hy = 0.5f;
        s.motion = motion;
        return s;
    };
    auto circle = [](Vec2 c, Vec2 motion = {}) {
        SweptShape s;
        s.circle = true;
        s.centre = c;
        s.radius = 0.5f;
        s.motion = motion;
        return s;
    };
    struct Case {
        const char* what;
        SweptShape a, b;
        bool overlaps;
        float enter, exit;
    };
    // Head on, the boxes go from -1 to 1 and from 1 to -1. Seen from one of them, the other
    // travels 4 units and overlaps for the middle 2, from 0.25 to 0.75. For the circle that
    // misses, the box corner at (0.4, -0.4) lies 0.566 from the diagonal path, more than the
    // radius of 0.5; at (0.1, -0.1) it is 0.141 away and is hit.
    const Case cases[] = {
        {"box through box", box({4, 0}, {8, 0}), box({0, 0}), true, 0.375f, 0.625f},
        {"both moving, head on", box({1, 0}, {2, 0}), box({-1, 0}, {-2, 0}), true, 0.25f, 0.75f},
        {"circle through circle", circle({4, 0}, {8, 0}), circle({0, 0}), true, 0.375f, 0.625f},
        // The corner is round: a diagonal path just outside it misses, just inside it hits.
        {"circle past a box corner", circle({2, 2}, {4, 4}), box({0.9f, -0.9f}), false, 0, 0},
        {"circle over a box corner", circle({2, 2}, {4, 4}), box({0.6f, -0.6f}), true, 0.4f, 0.6f},
        {"side by side", box({4, 1}, {8, 0}), box({0, 0}), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float enter = -1, exit = -1;
        ASSERT_EQ(overlapSpan(c.a, c.b, enter, exit), c.overlaps);
        // A miss has no span, so the zeros in its row are not compared.
        if (!c.overlaps) continue;
        EXPECT_NEAR(enter, c.enter, 0.03f);
        EXPECT_NEAR(exit, c.exit, 0.03f);
        // Swapping the shapes must not change the span, so the result cannot depend on which of a
        // pair is asked first.
        float back1, back2;
        ASSERT_TRUE(overlapSpan(c.b, c.a, back1, back2)) << "the same from the other side";
        EXPECT_FLOAT_EQ(back1, enter);
        EXPECT_FLOAT_EQ(back2, exit);
    }
}

}  // namespace
