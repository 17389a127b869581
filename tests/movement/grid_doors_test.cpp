// Grid levels' buttons, switches and doors: a door's tag decides whether its
// cell is filled, and a door never closes onto a character.
#include <gtest/gtest.h>

#include "harness.h"
#include "movement/animation_controller.h"
#include "movement/button_toggle.h"
#include "movement/grid_manager.h"
#include "movement/moveable_cell.h"
#include "movement/switch_toggle.h"
#include "platform/media.h"
#include "platform/tilemap.h"
#include "ray_scene.h"

using namespace zubo;
using namespace zubo::Grid;
using namespace zubo::testing;

namespace zubo {
// Lets GoogleTest print a Vec2 as coordinates in a failure message. It is found by
// argument-dependent lookup, so it has to stand in the namespace of Vec2 and not in the anonymous
// one below.
inline void PrintTo(Vec2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace zubo

namespace {

// Fills a cell at start, as an ice block or an earlier element would.
class FillAtStart : public Component {
public:
    Vec2i cell;
    void start() override { GridManager::Fill(cell); }
};

class GridDoorTest : public ::testing::Test {
protected:
    Harness h;
    GridManager* manager = nullptr;

    // A floor row 0..9 at y = 0 and the given players, plus `more`.
    void level(std::vector<std::pair<std::string, int>> at, const std::function<void(Engine&)>& more) {
        h.scene([&](Engine& e) {
            auto& g = e.create("Grid");
            auto& tiles = g.add<TileMap>();
            for (int x = 0; x <= 9; ++x) tiles.setTile(x, 0);
            manager = &g.add<GridManager>();
            for (auto& [name, x] : at) {
                auto& o = e.create(name);
                // rfind with start position 0 can match only at the front, so this is a prefix
                // test: "Guy" gets the tag "guys" and any other name becomes a player.
                o.setTag(name.rfind("Guy", 0) == 0 ? "guys" : "Player");
                o.transform().setPosition({float(x), 0, 0});
                o.add<BoxCollider>();
                o.add<movement::AnimationController>();
                auto& m = o.add<MoveableCell>();
                m.grid = manager;
                // A glide takes 1 / moveSpeed whatever its length: 0.2 s here, or ten physics
                // steps of 0.02 s for at most nine cells. A faster player could pass over a button
                // between two steps and never touch it.
                m.moveSpeed = 5;  // slow enough for a physics step on every cell crossed
                manager->cells.push_back(&m);
            }
            // Runs after the players are made, so its objects also start after them. It is called
            // without a test for empty, and an empty std::function would throw.
            more(e);
        });
        h.frame();
    }
    // The door gets no position. The cell it blocks comes from the ButtonPlace entry with the same
    // index as the door in Block.
    SceneObject& door(Engine& e, const std::string& name, const std::string& tag) {
        auto& d = e.create(name);
        d.setTag(tag);
        animator(d, {"DoorIdle", "DoorOpen", "DoorClose"});
        return d;
    }
    float x(const std::string& name) { return h.object(name).transform().position().x; }
    void key(Key k) {
        h.tapKey(k);
        // Half a second covers the 0.2 s glide, so positions are read at rest.
        h.seconds(0.5);
    }
};

TEST_F(GridDoorTest, AtStartClosedDoorsFillTheirCellsAndOpenOnesAreMadePassable) {
    level({{"Blue", 0}}, [&](Engine& e) {
        e.create("Ice").add<FillAtStart>().cell = {4, 0};  // starts before the switch
        auto& closed = door(e, "Closed", "close");
        auto& open = door(e, "Open", "open");
        auto& s = e.create("Switch").add<SwitchToggle>();
        s.Block = {&closed, &open};
        // Matched by index: the closed door takes cell 7 and the open one cell 4. The open door
        // has to clear the fill that Ice put on 4 beforehand.
        s.ButtonPlace = {{7, 0}, {4, 0}};
    });
    EXPECT_TRUE(GridManager::IsFilled({7, 0}));
    EXPECT_FALSE(GridManager::IsFilled({4, 0}));
    key(Key::Right);
    // Stopping at 6 proves both halves at once: the slide went through 4 and was held by the door
    // at 7.
    EXPECT_EQ(x("Blue"), 6);
}

TEST_F(GridDoorTest, ASwitchFlipsItsDoorsOnEveryPlayerEntry) {
    level({{"Blue", 0}}, [&](Engine& e) {
        auto& d = door(e, "Door", "close");
        auto& s = tile(e, "Switch", {2, 0}, 0, true).add<SwitchToggle>();
        animator(s.object(), {"SwitchIdle", "SwitchLeft", "SwitchRight"});
        s.object().add<AudioPlayer>().clip = "lever";
        s.Block = {&d};
        s.ButtonPlace = {{7, 0}};
    });
    key(Key::Right);  // resolved before the switch was crossed: stops at the door
    EXPECT_EQ(x("Blue"), 6);
    EXPECT_EQ(h.object("Door").tag(), "open");
    // The switch at 2 was crossed on the way, so the door is open by now although the slide had
    // already been cut short at 6.
    EXPECT_FALSE(GridManager::IsFilled({7, 0}));
    EXPECT_EQ(h.object("Switch").get<AnimationPlayer>()->played().back(), "SwitchRight");
    key(Key::Left);  // crossed again: closed again
    EXPECT_EQ(x("Blue"), 0);
    EXPECT_EQ(h.object("Door").tag(), "close");
    EXPECT_TRUE(GridManager::IsFilled({7, 0}));
    EXPECT_EQ(h.object("Switch").get<AnimationPlayer>()->played().back(), "SwitchLeft");
    // One lever sound for each of the two crossings, so staying on the trigger for several steps
    // does not count again.
    EXPECT_EQ(h.object("Switch").get<AudioPlayer>()->started.size(), 2u);
}

TEST_F(GridDoorTest, AButtonWorksOnceAndGuysPressItButGuysDoNotWorkSwitches) {
    level({{"Guy", 0}}, [&](Engine& e) {
        auto& d1 = door(e, "Button door", "close");
        auto& d2 = door(e, "Switch door", "close");
        auto& b = tile(e, "Button", {2, 0}, 0, true);
        e.create("Button up", &b);
        e.create("Button down", &b);
        b.add<AudioPlayer>().clip = "click";
        auto& bt = b.add<ButtonToggle>();
        bt.Block = {&d1};
        bt.ButtonPlace = {{9, 0}};
        auto& s = tile(e, "Switch", {1, 0}, 0, true).add<SwitchToggle>();
        s.Block = {&d2};
        s.ButtonPlace = {{5, 0}};
    });
    key(Key::Right);
    // The door at 5 stays shut because the switch at 1 ignores a guy, so the slide ends at 4. The
    // button at 2 was crossed on the way and did open its door at 9.
    EXPECT_EQ(x("Guy"), 4);
    EXPECT_EQ(h.object("Button door").tag(), "open");
    EXPECT_FALSE(GridManager::IsFilled({9, 0}));
    EXPECT_EQ(h.object("Switch door").tag(), "close");
    key(Key::Left);
    key(Key::Right);  // over the spent button again
    EXPECT_EQ(h.object("Button door").tag(), "open");
    // The button has been crossed three times by now: right, left and right again. Only the first
    // crossing worked the door and clicked.
    EXPECT_EQ(h.object("Button").get<ButtonToggle>()->counter2, 2);
    EXPECT_EQ(h.object("Button").get<AudioPlayer>()->started.size(), 1u);
    EXPECT_TRUE(h.object("Button down").activeSelf());
}

TEST_F(GridDoorTest, ADoorNeverClosesOntoACharacterButOnceTheCellIsFree) {
    level({{"Blue", 5}}, [&](Engine& e) {
        auto& d = door(e, "Door", "open");
        auto& s = e.create("Switch").add<SwitchToggle>();
        s.Block = {&d};
        s.ButtonPlace = {{5, 0}};
    });
    auto& sw = *h.object("Switch").get<SwitchToggle>();
    // An open door frees its cell at start, but not one that a character is standing on.
    EXPECT_TRUE(GridManager::IsFilled({5, 0}));  // the player's own
    sw.SwitchToggler();
    // The tag turns to "close" at once even though the cell is occupied; only the filling of the
    // cell has to wait.
    EXPECT_EQ(h.object("Door").tag(), "close");
    sw.SwitchToggler();  // reopening does not free the player's cell
    EXPECT_TRUE(GridManager::IsFilled({5, 0}));
    sw.SwitchToggler();
    key(Key::Left);  // the player leaves; the door takes its cell
    EXPECT_EQ(x("Blue"), 0);
    // The player now stands at 0, so what fills cell 5 can only be the door.
    EXPECT_TRUE(GridManager::IsFilled({5, 0}));
    key(Key::Right);
    // The closed door now holds the player one cell short of 5.
    EXPECT_EQ(x("Blue"), 4);
}

TEST_F(GridDoorTest, FewerCellsThanDoorsIsAContentErrorNotACrash) {
    level({{"Blue", 0}}, [&](Engine& e) {
        auto& d1 = door(e, "Door 1", "close");
        auto& d2 = door(e, "Door 2", "close");
        auto& b = e.create("Button");
        e.create("Button up", &b);
        e.create("Button down", &b);
        auto& bt = b.add<ButtonToggle>();
        bt.Block = {&d1, &d2};
        // One cell for two doors: the door at index 0 still gets its cell, and the one at index 1
        // is only reported in the log.
        bt.ButtonPlace = {{8, 0}};
    });
    EXPECT_TRUE(h.log().contains("ButtonToggle on \"Button\": no ButtonPlace for door 1"));
    EXPECT_TRUE(GridManager::IsFilled({8, 0}));
}

}  // namespace
