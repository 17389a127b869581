// Ray levels: the mover's scan and glide, and the swipe director, on real
// one-tile colliders, real ray casts and real trigger events.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/global_control.h"
#include "harness.h"
#include "movement/inverse_movement.h"
#include "movement/raycast_manager.h"
#include "movement/ray_powered_move.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "ray_level_test.h"
#include "ray_scene.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

using Dir = RaycastManager::Direction;

// Builds small levels, sends characters sliding over them and checks where each comes to rest. A
// test builds its level, which also runs one frame, then either sends swipes and keys through the
// harness to the director or calls a mover's ray methods and Caster directly. It lets time pass
// and reads positions back by object name. A collider is one tile wide, so a wall centred on x =
// 10 has its face at 9.5 and stops a character at 9. The static InverseMovement::isInverse is
// cleared by the director at level start, so a test that wants it on sets it after building.
class RayTest : public RayLevelTest {
protected:
    // One second outlasts a slide at the default speed of 35: the longest here, 12 tiles, takes
    // about 0.34 s. A test that lowers the speed has to allow for the longer glide itself.
    void settle() { h.seconds(1.0); }
    void swipe(Vec2 delta) {
        // The delta is in screen pixels, not tiles, and the start point is arbitrary because the
        // drag alone picks the direction.
        h.swipe({500, 900}, Vec2{500, 900} + delta);
        settle();
    }
};

// Both rays end at the wall face at 9.5, which allows a stop at 9. B's ray also passes A on the
// way, and that one mover costs B one tile: 9 - 1 = 8.
TEST_F(RayTest, TheFrontCharacterStopsBeforeTheWallAndThePassedOneATileBehind) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        wall(e, {-3, 0});
        character(e, "A", {5, 0}, director);
        character(e, "B", {2, 0}, director);
    });
    swipe({200, 0});
    EXPECT_EQ(pos("A"), Vec3(9, 0, 0));
    EXPECT_EQ(pos("B"), Vec3(8, 0, 0));
}

// A's centre is 0.5 from the wall face, under the one unit a move needs, so A keeps its place and
// its movePermit stays false. B still counts A as one tile and stops at 8.
TEST_F(RayTest, ACharacterTouchingTheWallStaysAndTheOneBehindStopsAgainstIt) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        wall(e, {-3, 0});
        character(e, "A", {9, 0}, director);
        character(e, "B", {5, 0}, director);
    });
    swipe({200, 0});
    EXPECT_EQ(pos("A"), Vec3(9, 0, 0));
    EXPECT_EQ(pos("B"), Vec3(8, 0, 0));
    EXPECT_FALSE(mover("A").movePermit);
}

// Distances run from the character's centre to the wall's face. Exactly 1.0 must be refused and
// 1.01 accepted, which pins the comparison as strict; the four axes check each ray method with its
// own hit list.
TEST_F(RayTest, TheGateNeedsMoreThanOneUnitToTheNearestHitInEveryDirection) {
    struct Case {
        Vec2 wallAt;
        float face;  // distance from the character to the wall's face
        bool moves;
    };
    // Character at the origin; the wall's face lies `face` away.
    for (Vec2 axis : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
        for (auto [face, moves] : {std::pair{1.0f, false}, std::pair{1.01f, true}}) {
            level([&, face = face](Engine& e) {  // clang 14 captures no structured binding
                // The wall's centre lies half a tile behind its face, so a face at 1.01 needs a
                // centre at 1.51.
                wall(e, axis * (face + 0.5f));
                character(e, "A", {0, 0});
            });
            RayPoweredMove& m = mover("A");
            std::vector<RayHit>* hits = axis.x > 0 ? &m.Right : axis.x < 0 ? &m.Left : axis.y > 0 ? &m.Up : &m.Down;
            if (axis.x > 0) m.RightRay();
            else if (axis.x < 0) m.LeftRay();
            else if (axis.y > 0) m.UpRay();
            else m.DownRay();
            // An assertion that ends the test is needed here, because front() on an empty vector
            // is undefined behaviour. The distance check below it also shows that the nearest hit
            // comes first.
            ASSERT_FALSE(hits->empty());
            EXPECT_NEAR(distance(hits->front().point, Vec2{}), face, 1e-5f);
            // No frame runs between Caster and the check, so isMoving shows the gate's decision
            // itself and not the state after a finished glide.
            m.Caster(*hits);
            EXPECT_EQ(m.isMoving, moves) << "axis " << axis.x << "," << axis.y << " face " << face;
        }
}

// The scan has to end at the escalator. Carried on to the wall at 15, it would allow 14, less one
// tile for Far, and leave A at 13 instead of 7.
TEST_F(RayTest, EnteringAnEscalatorEndsOnItsCentreWhateverLiesBeyond) {
    level([&](Engine& e) {
        wall(e, {15, 0});
        escalatorTile(e, {7, 0});
        character(e, "Far", {9, 0}, director);  // beyond the escalator, not counted
        character(e, "A", {3, 0});
    });
    RayPoweredMove& a = mover("A");
    a.RightRay();
    // The ray goes on through the trigger, so the list holds the escalator and at least one thing
    // behind it. The entry face at 6.5 comes first, and the stop is half a tile further, on the
    // centre.
    ASSERT_GE(a.Right.size(), 2u);
    EXPECT_FLOAT_EQ(a.Right[0].point.x, 6.5f);
    a.Caster(a.Right);
    settle();
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
}

// An escalator gives its own centre as the stop, where a wall gives the tile in front. A takes 7,
// and B, which passes A, takes 7 - 1 = 6.
TEST_F(RayTest, MoversPassedOnTheWayIntoAnEscalatorStopATileBackEach) {
    level([&](Engine& e) {
        wall(e, {15, 0});
        wall(e, {-3, 0});
        escalatorTile(e, {7, 0});
        character(e, "A", {5, 0}, director);
        character(e, "B", {3, 0}, director);
    });
    // Only the scan: no escalator component carries anyone on here.
    swipe({200, 0});
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    EXPECT_EQ(pos("B"), Vec3(6, 0, 0));
}

// Lonely's ray finds nothing within its length of 40, so there is no stop to glide to. It must not
// count as still moving either, or the director would wait for it and accept no further swipe.
TEST_F(RayTest, NothingInReachOrAnOpenCasePastTheHitsLeavesTheCharacterWhileTheRestMove) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        character(e, "A", {5, 0}, director);
        character(e, "Lonely", {5, 3}, director);  // no wall on its row
    });
    swipe({200, 0});
    EXPECT_EQ(pos("A"), Vec3(9, 0, 0));
    EXPECT_EQ(pos("Lonely"), Vec3(5, 3, 0));
    EXPECT_FALSE(director->moving());
}

TEST_F(RayTest, TheGlideEasesInSnapsToWholeCoordinatesAndRaisesItsNotices) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        character(e, "A", {2, 0});
    });
    RayPoweredMove& a = mover("A");
    std::vector<std::string> seen;
    a.OnStartedMoving.subscribe([&] { seen.push_back("started"); });
    // The position is read inside the notice, so the text "reached 9.000000" proves that the snap
    // comes before the notice. Listeners can rely on whole coordinates.
    a.OnReachedDestination.subscribe([&] { seen.push_back("reached " + std::to_string(pos("A").x)); });
    a.speed = 7;  // 7 tiles in one second
    a.transform().setPosition({2, 0, -1});  // the depth moves to 0 with the glide
    a.RightRay();
    a.Caster(a.Right);
    EXPECT_TRUE(a.isMoving);
    EXPECT_TRUE(a.movePermit);
    // The glide moves in physics steps of 0.02 s: record where each step left it.
    std::vector<float> xs{pos("A").x};
    int frames = 0;
    // The limit of 200 frames turns a glide that never ends into a failed check instead of a test
    // that hangs.
    while (a.isMoving && frames < 200) {
        h.frame();
        ++frames;
        // A frame without a physics step leaves the position as it was. Recording changes alone
        // gives one entry for each step, whatever the frame rate does between steps.
        if (pos("A").x != xs.back()) xs.push_back(pos("A").x);
    }
    EXPECT_NEAR(frames * h.frameSeconds(), 1.0, 0.03);  // 7 tiles at 7 tiles a second
    // One second holds 50 steps of 0.02 s, and the starting place makes 51 entries. The margin of
    // two allows for the first and last step.
    EXPECT_NEAR(double(xs.size()), 51, 2);              // one place a step
    // Eased in; the last place is the snap onto the tile.
    for (size_t i = 2; i + 1 < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2] - 1e-4f);
    EXPECT_EQ(pos("A"), Vec3(9, 0, 0));
    EXPECT_FALSE(a.movePermit);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "reached 9.000000"}));
}

// Halves go to the even neighbour: 3.5 becomes 4, 2.5 becomes 2 and -2.5 becomes -2. Rounding away
// from zero would give 3 and -3 for the last two, so these values tell the two rules apart.
TEST_F(RayTest, SnappingRoundsHalvesToEven) {
    level([&](Engine& e) {
        wall(e, {3, 2});  // face at 2.5: a stop at 2.0 after the half tile
        character(e, "A", {0, 2});
    });
    // A destination off the grid: (3.5, 2.5) snaps to (4, 2), keeping the depth.
    RayPoweredMove& a = mover("A");
    // Starting the routine directly hands it a destination that the scan would not pick. No ray or
    // clearance check takes part, so the result depends on the glide and its snap alone.
    a.startRoutine(a.MoveCoroutine({3.5f, 2.5f}));
    settle();
    EXPECT_EQ(pos("A"), Vec3(4, 2, 0));
    a.startRoutine(a.MoveCoroutine({-2.5f, 2.5f}));
    settle();
    EXPECT_EQ(pos("A"), Vec3(-2, 2, 0));
}

// No frame runs after startRoutine, so the move has to finish inside that call, notice included.
// The subscription must therefore come first; made afterwards, it would miss the notice.
TEST_F(RayTest, ADestinationEqualToThePositionEndsTheMoveAtOnce) {
    level([&](Engine& e) { character(e, "A", {3, 1}); });
    RayPoweredMove& a = mover("A");
    int reached = 0;
    a.OnReachedDestination.subscribe([&] { ++reached; });
    a.startRoutine(a.MoveCoroutine({3, 1}));
    EXPECT_FALSE(a.isMoving);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(pos("A"), Vec3(3, 1, 0));
}

// The mover reads its speed while gliding, not once at the start, so raising it later finishes the
// same move without a new swipe. Until then the director counts the group as moving.
TEST_F(RayTest, AtSpeedZeroTheMoveNeverEndsUntilTheSpeedIsRaised) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        character(e, "A", {2, 0}, director);
    });
    mover("A").speed = 0;
    swipe({200, 0});
    EXPECT_TRUE(mover("A").isMoving);
    EXPECT_EQ(pos("A"), Vec3(2, 0, 0));
    EXPECT_TRUE(director->moving());
    mover("A").speed = 35;
    settle();
    EXPECT_EQ(pos("A"), Vec3(9, 0, 0));
    EXPECT_FALSE(director->moving());
}

// A glide cut short must leave the character on a whole tile and release the director. Otherwise B
// would count as moving for good and the Left key at the end would be dropped.
TEST_F(RayTest, ACharacterSwitchedOffMidGlideDoesNotHoldTheGroupBack) {
    level([&](Engine& e) {
        enclose(e, -3, 3, -3, 3);
        character(e, "A", {-3, 0}, director);
        character(e, "B", {-3, 2}, director);
    });
    SceneObject& b = h.object("B");
    mover("B").speed = 3;
    h.tapKey(Key::Right);
    // A covers its 6 tiles in about 0.17 s and is at rest by now, while B at speed 3 needs two
    // seconds and is still between its walls.
    h.seconds(0.5);
    b.setActive(false);  // its layout swapped away mid-glide
    h.frame();
    b.setActive(true);
    EXPECT_FALSE(mover("B").isMoving);
    // The check accepts whichever whole x B ends on, since the tile depends on how far the eased
    // glide had come when it was cut.
    EXPECT_EQ(b.transform().position().x, std::nearbyint(b.transform().position().x));
    EXPECT_FALSE(director->moving());
    h.tapKey(Key::Left);
    settle();
    EXPECT_EQ(pos("A"), Vec3(-3, 0, 0));
}

// Both comparisons are strict. A drag of exactly 80 pixels is too short and 80.5 is enough; (100,
// 100) has no dominant axis and does nothing, while (100, 99) goes right and (99, -100) goes down.
TEST_F(RayTest, SwipesAreClassifiedByTheDominantAxisStrictlyPastEightyPixels) {
    struct Case {
        Vec2 drag;
        Vec3 end;
    };
    const Case cases[] = {
        {{80, 0}, {0, 0, 0}},      {{80.5f, 0}, {3, 0, 0}},  {{-80.5f, 0}, {-3, 0, 0}},
        {{0, 80.5f}, {0, 3, 0}},   {{0, -80.5f}, {0, -3, 0}}, {{100, 100}, {0, 0, 0}},
        {{100, 99}, {3, 0, 0}},    {{99, -100}, {0, -3, 0}},  {{0, 0}, {0, 0, 0}},
    };
    // Each case gets a new level so that A starts from the centre. There it has three free tiles
    // on every side, and the end position names the direction.
    for (const Case& c : cases) {
        level([&](Engine& e) {
            enclose(e, -3, 3, -3, 3);
            character(e, "A", {0, 0}, director);
        });
        swipe(c.drag);
        EXPECT_EQ(pos("A"), c.end) << "drag " << c.drag.x << ", " << c.drag.y;
    }
}

TEST_F(RayTest, TheDragIsMeasuredToTheLastHeldPositionNotTheRelease) {
    level([&](Engine& e) {
        enclose(e, -3, 3, -3, 3);
        character(e, "A", {0, 0}, director);
    });
    h.input().pressPointer({500, 900});
    h.frame();
    h.input().movePointer({700, 900});
    // The director needs this frame to see the pointer at 700 while it is held. The drag is then
    // 200 pixels; measured to the release point it would be zero and A would stay.
    h.frame();
    h.input().releasePointer({500, 900});  // back at the start on release
    h.frame();
    settle();
    EXPECT_EQ(pos("A"), Vec3(3, 0, 0));
}

// Right and Up go down in the same frame and Right wins. The three tiles take under 0.1 s, so if a
// held key repeated, Up would have carried A on to (3, 3) within the second.
TEST_F(RayTest, KeysMoveOnceOnTheirDownEdgeAndOnlyTheFirstDirectionCounts) {
    level([&](Engine& e) {
        enclose(e, -3, 3, -3, 3);
        character(e, "A", {0, 0}, director);
    });
    h.input().pressKey(Key::Right);
    h.input().pressKey(Key::Up);
    settle();  // both held for a second
    EXPECT_EQ(pos("A"), Vec3(3, 0, 0));
    h.input().releaseKey(Key::Right);
    h.input().releaseKey(Key::Up);
    h.frame();
    h.tapKey(Key::Left);
    settle();
    EXPECT_EQ(pos("A"), Vec3(-3, 0, 0));
}

// The downward swipe and the Down key both arrive while B is gliding. Had either been queued, it
// would run once B stops and take A from y = 0 to -3.
TEST_F(RayTest, InputDuringAGroupMoveIsDroppedNotQueued) {
    level([&](Engine& e) {
        enclose(e, -3, 3, -3, 3);
        character(e, "A", {-3, 0}, director);
        character(e, "B", {-3, 2}, director);
    });
    mover("B").speed = 3;  // B takes two seconds
    h.swipe({500, 900}, {800, 900});
    h.seconds(0.5);
    EXPECT_EQ(pos("A"), Vec3(3, 0, 0));
    EXPECT_TRUE(director->moving());
    h.swipe({500, 900}, {500, 600});  // released while B still moves
    h.tapKey(Key::Down);
    h.seconds(2);
    EXPECT_FALSE(director->moving());
    EXPECT_EQ(pos("A"), Vec3(3, 0, 0));
    EXPECT_EQ(pos("B"), Vec3(3, 2, 0));
}

// Sort orders the group and also starts its move, so the names are read before any frame runs. For
// Right, Low and High tie at x = 0 and keep their list order. That move lines all three up at x =
// 5 with their rows unchanged, and the next one stacks them at y = 5, 4 and 3 for the Down sort.
TEST_F(RayTest, TheSortIsFrontMostFirstAndStableForEqualKeys) {
    level([&](Engine& e) {
        enclose(e, -5, 5, -5, 5);
        character(e, "Low", {0, -2}, director);
        character(e, "High", {0, 2}, director);
        character(e, "Left", {-3, 0}, director);
    });
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& p : director->players) out.push_back(p->object().name());
        return out;
    };
    director->Sort(Dir::Right);
    EXPECT_EQ(names(), (std::vector<std::string>{"Low", "High", "Left"}));
    // The slide must finish before the next Sort, which works from the positions the characters
    // have reached.
    settle();
    director->Sort(Dir::Up);
    EXPECT_EQ(names(), (std::vector<std::string>{"High", "Left", "Low"}));
    settle();
    director->Sort(Dir::Down);
    EXPECT_EQ(names(), (std::vector<std::string>{"Low", "Left", "High"}));
}

// Inverted, a swipe moves the group as a swipe the other way would: ordered
// and cleared for the way it goes. Ordered and cleared the swiped way, a
// character at the wall counted as making room, and in levels 60 and 61 two
// characters came to rest on one tile.
TEST_F(RayTest, InverseModeMovesTheGroupAsASwipeTheOtherWayWould) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        wall(e, {-1, 0});
        character(e, "B", {0, 0}, director);  // against the left wall, room to the right
        character(e, "A", {9, 0}, director);  // against the right wall
        character(e, "C", {4, 0}, director);
    });
    InverseMovement::isInverse = true;
    swipe({200, 0});
    std::vector<std::string> order;
    for (auto& p : director->players) order.push_back(p->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A"}));  // leftmost first: the way they go
    EXPECT_EQ(pos("B"), Vec3(0, 0, 0));
    EXPECT_EQ(pos("C"), Vec3(1, 0, 0));
    EXPECT_EQ(pos("A"), Vec3(2, 0, 0));
    EXPECT_FALSE(mover("B").movePermit) << "no room on the way it goes";
    InverseMovement::isInverse = false;
}

// The flag is raised before the level is built, so the director's start, within the frame that
// level runs, has to be what lowers it.
TEST_F(RayTest, TheDirectorClearsInversionAtLevelStart) {
    InverseMovement::isInverse = true;
    level([&](Engine& e) { character(e, "A", {0, 0}, director); });
    EXPECT_FALSE(InverseMovement::isInverse);
}

// With no characters there is nobody to report an arrival, so a swipe must not leave the director
// waiting as if a move had begun.
TEST_F(RayTest, AnEmptyGroupIgnoresSwipes) {
    level([](Engine&) {});
    swipe({200, 0});
    EXPECT_FALSE(director->moving());
}

TEST_F(RayTest, ADestroyedCharacterDropsOutOfTheGroup) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        character(e, "A", {5, 0}, director);
        character(e, "B", {2, 0}, director);
    });
    h.engine().destroy(h.object("A"));  // as a bullet does, within the frame
    // Sort is called directly because a swipe would run frames first. The group still lists A at
    // this moment and has to drop it; B then reaches 9, not the 8 it would get behind A.
    director->Sort(Dir::Right);
    settle();
    ASSERT_EQ(director->players.size(), 1u);
    EXPECT_EQ(pos("B"), Vec3(9, 0, 0));
}

class InverterTest : public RayTest {
protected:
    InverseMovement* inverter(Engine& e, const std::string& name, Vec2 at) {
        // Layer 0 is outside the ray mask, so the scan does not see an inverter and characters
        // slide through it. It works through its trigger events alone.
        auto& o = tile(e, name, at, 0, true);
        auto& inv = o.add<InverseMovement>();
        animator(o, {"Idle", "inverserAnim"});
        o.add<AudioPlayer>().clip = "inverse";
        // The HUD is a separate object with its own animation player, so a test can tell its
        // animation from the inverter's own.
        inv.inverserHUD = &animator(e.create(name + " HUD"), {"Idle", "Inverser On"});
        return &inv;
    }
};

// One slide from -6 to 6 crosses both inverters. The second must leave the flag alone: if it
// toggled, the two crossings would cancel out and isInverse would be false at the end.
TEST_F(InverterTest, LeavingTheFirstInverterTurnsInversionOnOnceForTheLevel) {
    InverseMovement *first = nullptr, *second = nullptr;
    level([&](Engine& e) {
        enclose(e, -6, 6, 0, 0);
        first = inverter(e, "Inverter 1", {-2, 0});
        second = inverter(e, "Inverter 2", {2, 0});
        character(e, "A", {-6, 0}, director);
    });
    h.tapKey(Key::Right);
    settle();
    EXPECT_TRUE(InverseMovement::isInverse);
    EXPECT_TRUE(first->inverserHUD->hasPlayed("Inverser On"));
    EXPECT_TRUE(first->object().get<AnimationPlayer>()->hasPlayed("inverserAnim"));
    EXPECT_EQ(first->object().get<AudioPlayer>()->started.size(), 1u);
    // The second one, crossed later in the same slide, does nothing at all.
    EXPECT_FALSE(second->inverserHUD->hasPlayed("Inverser On"));
    EXPECT_FALSE(second->object().get<AnimationPlayer>()->hasPlayed("inverserAnim"));
    EXPECT_TRUE(second->object().get<AudioPlayer>()->started.empty());
    // From now on a left key moves right.
    EXPECT_EQ(pos("A"), Vec3(6, 0, 0));
    h.tapKey(Key::Right);
    settle();
    EXPECT_EQ(pos("A"), Vec3(-6, 0, 0));
}

// Inversion comes on the way out, not on entry. The Left key is read while the flag is still off,
// and the flip halfway does not turn the running glide, so A carries on to -6.
TEST_F(InverterTest, EnteringAndTurningBackStillInvertsOnTheWayOut) {
    level([&](Engine& e) {
        enclose(e, -6, 0, 0, 0);
        inverter(e, "Inverter", {0, 0});
        character(e, "A", {-3, 0}, director);
    });
    h.tapKey(Key::Right);  // stops inside the inverter's area, against the wall
    settle();
    EXPECT_EQ(pos("A"), Vec3(0, 0, 0));
    EXPECT_FALSE(InverseMovement::isInverse);
    h.tapKey(Key::Left);  // back out the way it came
    settle();
    EXPECT_TRUE(InverseMovement::isInverse);
    EXPECT_EQ(pos("A"), Vec3(-6, 0, 0));
}

TEST_F(InverterTest, WithSoundOffTheInverterIsSilent) {
    // No global controller reads as sound on; a controller with sound 1 is off.
    level([&](Engine& e) {
        enclose(e, -6, 6, 0, 0);
        inverter(e, "Inverter", {0, 0});
        character(e, "A", {-6, 0}, director);
        e.create("Global").add<GlobalControl>();
    });
    ASSERT_TRUE(GlobalControl::Instance);
    // The sound setting is changed after the level's first frame and before the slide, so the
    // inverter has to read it when it is triggered.
    GlobalControl::Instance->sound = 1;
    h.tapKey(Key::Right);
    settle();
    EXPECT_TRUE(InverseMovement::isInverse);
    EXPECT_TRUE(h.object("Inverter").get<AudioPlayer>()->started.empty());
}

}  // namespace
