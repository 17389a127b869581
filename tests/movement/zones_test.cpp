// Escalators, world switches, and the ray levels' buttons, switches and doors,
// with real trigger events from characters sliding over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/global_control.h"
#include "harness.h"
#include "movement/escalater.h"
#include "movement/multiverse_script.h"
#include "movement/ray_button.h"
#include "movement/ray_switch.h"
#include "platform/media.h"
#include "ray_level_test.h"
#include "ray_scene.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

// Adds two ways of waiting to RayLevelTest. key() suits tests that look at the outcome of a whole
// slide, untilAtRest() those that must catch the moment a character stops, before an escalator's
// delay has run out.
class ZoneTest : public RayLevelTest {
protected:
    void key(Key k) {
        h.tapKey(k);
        // A glide takes about its distance divided by the speed: ten tiles at the default 35 last
        // roughly 0.29 s, so one second covers any slide in these levels.
        h.seconds(1.0);
    }
    void untilAtRest(const std::string& name) {
        // At least two frames run even if the mover is not moving yet, so a slide about to start
        // is not mistaken for rest. The limit of 600 frames ends the loop for a mover that never
        // stops.
        for (int i = 0; i < 600 && (mover(name).isMoving || i < 2); ++i) h.frame();
        h.frame();  // the director sees the rest at the end of the next frame
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return int(std::count(v.begin(), v.end(), s));
    }
};

// ---- escalators ----

Escalater& escalator(Engine& e, Vec2 at, Escalater::Direction d, float delay) {
    // The tile is a trigger tagged "escalator" on a layer the rays see, so a character's scan can
    // end on its centre. The component added below is what carries the character on from there.
    auto& o = escalatorTile(e, at);
    animator(o, {"Idle", "Escalator"});
    o.add<AudioPlayer>().clip = "escalator";
    auto& esc = o.add<Escalater>();
    esc.direction = d;
    esc.Delay = delay;
    return esc;
}

TEST_F(ZoneTest, TheEscalatorCarriesARestingCharacterOnceAfterItsDelay) {
    level([&](Engine& e) {
        wall(e, {12, 0});
        wall(e, {-3, 0});
        escalator(e, {7, 0}, Escalater::Direction::right, 0.5f);
        character(e, "A", {3, 0}, director);
    });
    // A slides from 3 and stops on the escalator's centre at 7, although the wall at 12 would let
    // it go on to 11.
    h.tapKey(Key::Right);
    untilAtRest("A");
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    h.seconds(0.45);  // game time of the delay not yet over
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    EXPECT_FALSE(mover("A").isMoving);
    // Together with the wait above this makes 0.55 s, just past the delay of 0.5 s.
    h.seconds(0.1);
    EXPECT_TRUE(mover("A").isMoving);
    EXPECT_TRUE(director->moving());  // no swipe while it is carried
    h.seconds(3);
    EXPECT_EQ(pos("A"), Vec3(11, 0, 0));
    auto& anim = *h.object("Escalator").get<AnimationPlayer>();
    // One ride gives one animation and one sound, so neither the wait nor the departure triggers
    // them again.
    EXPECT_EQ(count(anim.played(), "Escalator"), 1);
    EXPECT_EQ(h.object("Escalator").get<AudioPlayer>()->started.size(), 1u);
}

TEST_F(ZoneTest, TheDelayCountsGameTime) {
    level([&](Engine& e) {
        wall(e, {12, 0});
        escalator(e, {7, 0}, Escalater::Direction::right, 0.5f);
        character(e, "A", {3, 0}, director);
    });
    h.tapKey(Key::Right);
    untilAtRest("A");
    h.engine().setTimeScale(0);
    // Four times the delay passes with game time stopped, and the character must still be waiting
    // on the tile.
    h.seconds(2);
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    h.engine().setTimeScale(1);
    h.seconds(2);
    EXPECT_EQ(pos("A"), Vec3(11, 0, 0));
}

TEST_F(ZoneTest, ABlockedEscalatorOnlyAnimates) {
    level([&](Engine& e) {
        // The wall's face is at 7.5, half a unit from the escalator's centre. A move needs more
        // than one unit to the nearest hit, so the push finds no room.
        wall(e, {8, 0});
        wall(e, {-3, 0});
        escalator(e, {7, 0}, Escalater::Direction::right, 0.5f);
        character(e, "A", {3, 0}, director);
    });
    h.tapKey(Key::Right);
    untilAtRest("A");
    h.seconds(0.6);
    EXPECT_TRUE(h.object("Escalator").get<AnimationPlayer>()->hasPlayed("Escalator"));
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    EXPECT_FALSE(mover("A").isMoving);
}

TEST_F(ZoneTest, ACharacterSwipedOffBeforeTheDelayIsNotPushedLater) {
    level([&](Engine& e) {
        // The open rows above make a late push visible: it would lift A from (-3, 0) to (-3, 4).
        enclose(e, -3, 11, 0, 4);
        escalator(e, {7, 0}, Escalater::Direction::up, 1.0f);
        character(e, "A", {3, 0}, director);
    });
    h.tapKey(Key::Right);
    untilAtRest("A");
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    h.tapKey(Key::Left);  // away before the push
    // The slide back takes about 0.29 s, well inside the delay of 1 s, and this wait runs past the
    // moment the push would have come.
    h.seconds(2);
    EXPECT_EQ(pos("A"), Vec3(-3, 0, 0));
}

TEST_F(ZoneTest, ACharacterBackOnTheEscalatorWaitsTheWholeDelayAgain) {
    level([&](Engine& e) {
        enclose(e, -3, 11, 0, 4);
        escalator(e, {7, 0}, Escalater::Direction::up, 1.0f);
        character(e, "A", {3, 0}, director);
    });
    h.tapKey(Key::Right);
    untilAtRest("A");
    // Off and back on is twice ten tiles, about 0.6 s in all. The push of the first rest would
    // thus fall about 0.4 s into the 0.8 s wait below.
    h.tapKey(Key::Left);  // off, and straight back on, well within the delay
    untilAtRest("A");
    h.tapKey(Key::Right);
    untilAtRest("A");
    ASSERT_EQ(pos("A"), Vec3(7, 0, 0));
    h.seconds(0.8);  // the first rest's push would have fallen in here
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    // Now 1.8 s have passed since the second rest, enough for its full delay of 1 s and the ride
    // up four tiles.
    h.seconds(1.0);
    EXPECT_EQ(pos("A"), Vec3(7, 4, 0));
}

TEST_F(ZoneTest, AnEscalatorSwitchedOffWithItsLayoutStillCarriesOnceItIsBack) {
    SceneObject* layout = nullptr;
    level([&](Engine& e) {
        layout = &e.create("Layout");
        wall(e, {12, 0});
        wall(e, {-3, 0});
        // Only the escalator hangs under the layout. The character and the walls stay active when
        // the layout is switched off, so A keeps resting at 7.
        escalator(e, {7, 0}, Escalater::Direction::right, 0.5f).transform().setParent(&layout->transform());
        character(e, "A", {3, 0}, director);
    });
    h.tapKey(Key::Right);
    untilAtRest("A");
    h.frames(3);  // resting: its push is due
    layout->setActive(false);  // as a world switch does
    // Longer than the delay of 0.5 s: a push that ignored the inactive layout would have moved A
    // by now.
    h.seconds(1);
    EXPECT_EQ(pos("A"), Vec3(7, 0, 0));
    layout->setActive(true);
    h.seconds(1);
    EXPECT_EQ(pos("A"), Vec3(11, 0, 0));
}

TEST_F(ZoneTest, EscalatorsInEveryDirectionCarryTheWayTheyPoint) {
    using D = Escalater::Direction;
    struct Case {
        D d;
        Vec3 end;
    };
    // The direction right is left out because the tests above use it. A enters moving left, so up
    // and down also show that the ride follows the escalator and not the way A came.
    for (Case c : {Case{D::left, {-3, 0, 0}}, Case{D::up, {0, 3, 0}}, Case{D::down, {0, -3, 0}}}) {
        level([&](Engine& e) {
            enclose(e, -3, 3, -3, 3);
            escalator(e, {0, 0}, c.d, 0.2f);
            character(e, "A", {3, 0}, director);
        });
        h.tapKey(Key::Left);  // onto the escalator's centre
        h.seconds(2);
        EXPECT_EQ(pos("A"), c.end) << int(c.d);
    }
}

// ---- world switch ----

struct Worlds {
    // These point to objects created in the engine's scene and own nothing, so use them only while
    // that scene is loaded.
    SceneObject* first;
    SceneObject* second;
    SceneObject* openGate;
    SceneObject* closedGate;
    SceneObject* otherGate;
};

// The two flags choose which layout is active at the start; both may be false. The gates get the
// tags "open", "close" and one that is neither, to show how the switch treats each.
Worlds worldSwitch(Engine& e, Vec2 at, bool firstActive, bool secondActive) {
    auto& o = tile(e, "World switch", at, 0, true);
    auto& s = o.add<MultiverseScript>();
    Worlds w;
    w.first = &e.create("First world");
    w.second = &e.create("Second world");
    w.first->setActive(firstActive);
    w.second->setActive(secondActive);
    auto gate = [&](const std::string& name, const std::string& tag) {
        auto& g = e.create(name);
        g.setTag(tag);
        // Child 0 is the left half and child 1 the right, each half a unit from the middle. The
        // switch moves them out to 0.75 for an open gate or in to 0.25 for a closed one, and
        // half() relies on this order.
        e.create(name + " 0", &g).transform().setLocalPosition({-0.5f, 0, 0});
        e.create(name + " 1", &g).transform().setLocalPosition({0.5f, 0, 0});
        s.Buttons.push_back(&g);
        return &g;
    };
    w.openGate = gate("Gate open", "open");
    w.closedGate = gate("Gate close", "close");
    w.otherGate = gate("Gate other", "Untagged");
    s.firstWorld = w.first;
    s.secondWorld = w.second;
    return w;
}

float half(SceneObject* gate, int i) { return gate->transform().child(i)->localPosition().x; }

TEST_F(ZoneTest, TheWorldSwitchSwapsLayoutsOnEveryEntryAndSpreadsTheGates) {
    Worlds w{};
    level([&](Engine& e) {
        enclose(e, -3, 3, 0, 0);
        w = worldSwitch(e, {0, 0}, true, false);
        character(e, "A", {-3, 0}, director);
    });
    // A slides from -3 to 3 and crosses the switch at 0 once, so the layouts swap once. The key
    // back to the left makes the second entry, which swaps them back.
    key(Key::Right);
    EXPECT_FALSE(w.first->activeSelf());
    EXPECT_TRUE(w.second->activeSelf());
    EXPECT_FLOAT_EQ(half(w.openGate, 0), -0.75f);
    EXPECT_FLOAT_EQ(half(w.openGate, 1), 0.75f);
    EXPECT_FLOAT_EQ(half(w.closedGate, 0), -0.25f);
    EXPECT_FLOAT_EQ(half(w.closedGate, 1), 0.25f);
    EXPECT_FLOAT_EQ(half(w.otherGate, 1), 0.5f);  // neither tag: untouched
    key(Key::Left);
    EXPECT_TRUE(w.first->activeSelf());
    EXPECT_FALSE(w.second->activeSelf());
}

TEST_F(ZoneTest, WithBothLayoutsInactiveTheWorldSwitchOnlySetsGates) {
    Worlds w{};
    level([&](Engine& e) {
        enclose(e, -3, 3, 0, 0);
        w = worldSwitch(e, {0, 0}, false, false);
        // With neither layout active there is nothing to swap, so the crossing must not switch one
        // on, yet the gates still move.
        character(e, "A", {-3, 0}, director);
    });
    key(Key::Right);
    EXPECT_FLOAT_EQ(half(w.openGate, 1), 0.75f);
    EXPECT_FLOAT_EQ(half(w.closedGate, 0), -0.25f);
    EXPECT_FALSE(w.first->activeSelf());
    EXPECT_FALSE(w.second->activeSelf());
}

// ---- ray doors, buttons and switches ----

SceneObject& door(Engine& e, const std::string& name, Vec2 at, const std::string& tag, int sceneLayer) {
    // The layer given here is just what the scene saved; the button or switch that lists the door
    // sets it again from the tag at the start. Layer 10 is in the rays' mask and blocks, layer 0
    // is not, so characters pass through.
    auto& d = tile(e, name, at, sceneLayer);
    d.setTag(tag);
    animator(d, {"DoorIdle", "DoorOpen", "DoorClose"});
    return d;
}

RayButton& rayButton(Engine& e, Vec2 at, std::vector<SceneObject*> doors) {
    // A trigger on layer 0 is not hit by the characters' rays, so they slide across it and press
    // it by contact instead of stopping in front.
    auto& o = tile(e, "Button", at, 0, true);
    e.create("Button up", &o);
    e.create("Button down", &o);
    o.add<AudioPlayer>().clip = "click";
    auto& b = o.add<RayButton>();
    for (auto* d : doors) b.Block.push_back(d);
    return b;
}

RaySwitch& raySwitch(Engine& e, Vec2 at, std::vector<SceneObject*> doors) {
    auto& o = tile(e, "Switch", at, 0, true);
    // The first state is the resting one; the two others are the swings, chosen by the way the
    // player arrives.
    animator(o, {"SwitchIdle", "SwitchLeft", "SwitchRight"});
    o.add<AudioPlayer>().clip = "lever";
    auto& s = o.add<RaySwitch>();
    for (auto* d : doors) s.Block.push_back(d);
    return s;
}

TEST_F(ZoneTest, DoorsAtStartTakeTheLayerOfTheirTag) {
    level([&](Engine& e) {
        auto& closed = door(e, "Closed", {6, 0}, "close", 0);   // left passable by the scene
        auto& open = door(e, "Open", {-4, 0}, "open", 10);     // left blocking by the scene
        auto& other = door(e, "Other", {-5, 0}, "Untagged", 10);
        // The first two doors start on the layer opposite to their tag, so the values below can
        // only come from the button's start. The third has neither tag and keeps its layer.
        rayButton(e, {2, 0}, {&closed, &open, &other});
    });
    EXPECT_EQ(h.object("Closed").layer(), 10);
    EXPECT_EQ(h.object("Open").layer(), 0);
    EXPECT_EQ(h.object("Other").layer(), 10);
    EXPECT_TRUE(h.object("Button up").activeSelf());
    // find() passes over inactive objects, so finding nothing here means the pressed look exists
    // but is hidden.
    EXPECT_FALSE(h.engine().find("Button down"));
}

TEST_F(ZoneTest, AButtonFlipsItsDoorsOnTheFirstContactOnly) {
    level([&](Engine& e) {
        wall(e, {10, 0});
        wall(e, {-7, 0});
        auto& closed = door(e, "Closed", {6, 0}, "close", 0);
        auto& open = door(e, "Open", {-4, 0}, "open", 10);
        rayButton(e, {2, 0}, {&closed, &open});
        character(e, "A", {0, 0}, director);
    });
    auto& button = *h.object("Button").get<RayButton>();
    key(Key::Right);  // the closed door was seen before the press: stop in front of it
    EXPECT_EQ(pos("A"), Vec3(5, 0, 0));
    EXPECT_EQ(h.object("Closed").tag(), "open");
    EXPECT_EQ(h.object("Closed").layer(), 0);
    EXPECT_TRUE(h.object("Closed").get<AnimationPlayer>()->hasPlayed("DoorOpen"));
    EXPECT_EQ(h.object("Open").tag(), "close");
    EXPECT_EQ(h.object("Open").layer(), 10);
    EXPECT_TRUE(h.object("Open").get<AnimationPlayer>()->hasPlayed("DoorClose"));
    EXPECT_EQ(button.counter2, 2);
    EXPECT_FALSE(h.engine().find("Button up"));
    EXPECT_TRUE(h.object("Button down").activeSelf());
    key(Key::Left);  // back over the spent button: nothing changes
    // The door at -4 is shut now and stops A at -3; while it was open A would have reached -6.
    EXPECT_EQ(pos("A"), Vec3(-3, 0, 0));
    EXPECT_EQ(h.object("Closed").tag(), "open");
    EXPECT_EQ(button.object().get<AudioPlayer>()->started.size(), 1u);
    key(Key::Right);
    // The door at 6 was opened by the first press, so this scan sees past it to the wall at 10.
    EXPECT_EQ(pos("A"), Vec3(9, 0, 0));
}

TEST_F(ZoneTest, ASwitchFlipsEveryTimeAndSwingsByTheWayThePlayerCame) {
    level([&](Engine& e) {
        enclose(e, -5, 5, -5, 5);
        auto& d = door(e, "Door", {4, 4}, "close", 10);
        raySwitch(e, {0, 2}, {&d});
        // The last argument gives A a movement::AnimationController. The door stands off A's
        // column, so its state does not affect how far A slides.
        character(e, "A", {0, 0}, director, "Player", true);
    });
    auto& lever = *h.object("Switch").get<AnimationPlayer>();
    key(Key::Up);
    EXPECT_EQ(h.object("Door").tag(), "open");
    EXPECT_EQ(h.object("Door").layer(), 0);
    EXPECT_EQ(lever.played().back(), "SwitchLeft");
    // The way back from (0, 5) to (0, -5) crosses the switch a second time. Unlike a button it
    // flips again, here from open back to close.
    key(Key::Down);
    EXPECT_EQ(h.object("Door").tag(), "close");
    EXPECT_EQ(h.object("Door").layer(), 10);
    EXPECT_EQ(lever.played().back(), "SwitchRight");
    EXPECT_EQ(h.object("Switch").get<AudioPlayer>()->started.size(), 2u);
}

// A door never shuts on a character: it waits, open, for its tile to be free.
TEST_F(ZoneTest, ADoorToldToCloseOnACharacterAtRestWaitsUntilItHasLeft) {
    level([&](Engine& e) {
        enclose(e, -5, 5, 0, 2);
        auto& gate = door(e, "Gate", {0, 2}, "open", 0);
        wall(e, {1, 2});
        rayButton(e, {-1, 0}, {&gate});
        // The wall at (1, 2) keeps the lantern on the gate while the same key sends A over the
        // button at -1, so the gate is told to close while occupied.
        character(e, "Lantern", {0, 2}, director, "guys");  // stands on the gate against the wall
        character(e, "A", {-4, 0}, director);
    });
    SceneObject& gate = h.object("Gate");
    key(Key::Right);
    // The tag changes at once, while the layer and the animation wait for the tile to be free.
    // Until then tag and layer disagree on purpose.
    EXPECT_EQ(gate.tag(), "close");  // what the next flip reads
    EXPECT_EQ(gate.layer(), 0);
    EXPECT_FALSE(gate.get<AnimationPlayer>()->hasPlayed("DoorClose"));
    key(Key::Left);  // the lantern leaves: now the gate shuts
    EXPECT_EQ(pos("Lantern"), Vec3(-5, 2, 0));
    EXPECT_EQ(gate.layer(), 10);
    EXPECT_TRUE(gate.get<AnimationPlayer>()->hasPlayed("DoorClose"));
    key(Key::Right);
    // The gate at 0 now blocks, so the lantern stops one tile before it instead of returning to
    // its old place.
    EXPECT_EQ(pos("Lantern"), Vec3(-1, 2, 0));
}

TEST_F(ZoneTest, ADoorShutAheadOfGlidesWaitsForEveryCharacterOnItsWayAcross) {
    level([&](Engine& e) {
        enclose(e, -6, 6, 0, 0);
        auto& d = door(e, "Door", {1, 0}, "open", 0);
        rayButton(e, {-2, 0}, {&d});
        // A reaches the button at -2 right after the slide begins, when both characters have
        // already chosen destinations beyond the open door: 6 for A and 5 for B, one tile behind.
        character(e, "A", {-3, 0}, director);
        character(e, "B", {-5, 0}, director);  // follows A through the door
    });
    SceneObject& d = h.object("Door");
    h.tapKey(Key::Right);
    for (int i = 0; i < 60; ++i) {
        h.frame();
        if (d.layer() != 10) continue;
        // Whenever the door blocks, both characters must be a full tile from its centre, so that
        // one-tile bodies do not overlap; 0.99 leaves a little for rounding.
        for (const char* name : {"A", "B"}) EXPECT_GE(std::abs(pos(name).x - 1), 0.99f) << name << " frame " << i;
    }
    EXPECT_EQ(pos("A"), Vec3(6, 0, 0));
    EXPECT_EQ(pos("B"), Vec3(5, 0, 0));
    EXPECT_EQ(d.tag(), "close");
    EXPECT_EQ(d.layer(), 10);
    key(Key::Left);  // A stays against B
    EXPECT_EQ(pos("B"), Vec3(2, 0, 0));
}

TEST_F(ZoneTest, AFlipBackWhileACloseWaitsLeavesTheGateOpenWithNothingShown) {
    level([&](Engine& e) {
        enclose(e, -5, 5, 0, 2);
        auto& gate = door(e, "Gate", {0, 2}, "open", 0);
        wall(e, {1, 2});
        // Both switches list the same gate, and A's slide from -4 to 5 crosses them one after the
        // other. The first flip asks for a close that has to wait for the lantern, the second
        // takes it back.
        raySwitch(e, {-2, 0}, {&gate});
        raySwitch(e, {2, 0}, {&gate});
        character(e, "Lantern", {0, 2}, director, "guys");
        character(e, "A", {-4, 0}, director, "Player", true);
    });
    key(Key::Right);
    SceneObject& gate = h.object("Gate");
    EXPECT_EQ(gate.tag(), "open");
    EXPECT_EQ(gate.layer(), 0);
    EXPECT_FALSE(gate.get<AnimationPlayer>()->hasPlayed("DoorClose"));
    EXPECT_FALSE(gate.get<AnimationPlayer>()->hasPlayed("DoorOpen"));
    // A crosses both switches again on the way back, so these two flips cancel out as well.
    key(Key::Left);  // nothing waits any more: the gate stays open behind the lantern
    EXPECT_EQ(gate.layer(), 0);
}

TEST_F(ZoneTest, GuysPressButtonsButDoNotWorkSwitches) {
    level([&](Engine& e) {
        enclose(e, -5, 5, 0, 2);
        auto& d1 = door(e, "Button door", {4, 2}, "close", 10);
        auto& d2 = door(e, "Switch door", {-4, 2}, "close", 10);
        rayButton(e, {2, 0}, {&d1});
        raySwitch(e, {-2, 0}, {&d2});
        character(e, "Guy", {0, 0}, director, "guys", true);
    });
    // The slide right crosses the button at 2, and the later slide left crosses the switch at -2,
    // so the guy touches both.
    key(Key::Right);
    EXPECT_EQ(h.object("Button door").tag(), "open");
    key(Key::Left);
    EXPECT_EQ(h.object("Switch door").tag(), "close");
    EXPECT_TRUE(h.object("Switch").get<AudioPlayer>()->started.empty());
}

TEST_F(ZoneTest, WithSoundOffDoorsStillFlipSilently) {
    level([&](Engine& e) {
        enclose(e, -5, 5, 0, 0);
        auto& d = door(e, "Door", {4, 1}, "close", 10);
        rayButton(e, {2, 0}, {&d});
        e.create("Global").add<GlobalControl>();
        character(e, "A", {0, 0}, director);
    });
    // Set after level(), whose scene creates the controller that Instance refers to. Here the
    // value 1 means sound off.
    GlobalControl::Instance->sound = 1;
    key(Key::Right);
    EXPECT_EQ(h.object("Door").tag(), "open");
    EXPECT_TRUE(h.object("Button").get<AudioPlayer>()->started.empty());
}

}  // namespace
