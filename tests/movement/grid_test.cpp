// Grid levels: the floor map, the group move and the grid players, on scenes
// built through the harness.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "harness.h"
#include "movement/grid_manager.h"
#include "movement/moveable_cell.h"
#include "movement/switch_toggle.h"
#include "platform/animation.h"
#include "platform/tilemap.h"

using namespace zubo;
using namespace zubo::Grid;
using zubo::testing::Harness;

namespace zubo {
// Marked inline because another test source defines the same function in this namespace; without
// it, linking the two together would give a duplicate definition.
inline void PrintTo(Vec2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace zubo

namespace {

class GridTest : public ::testing::Test {
protected:
    Harness h;
    GridManager* manager = nullptr;
    std::vector<MoveableCell*> players;
    // Read by level() while it builds the players, so a test has to set it before the call.
    bool gyroOn = false;

    // A floor of the given cells, and one grid player on each of `at`.
    void level(const std::vector<Vec2i>& floor, const std::vector<Vec2i>& at,
               const std::function<void(Engine&)>& more = {}) {
        // A new scene replaces the old one, so the pointers into the last level must go before new
        // ones are added. Tests that call level() in a loop rely on this.
        players.clear();
        h.scene([&](Engine& e) {
            auto& g = e.create("Grid");
            auto& tiles = g.add<TileMap>();
            for (auto c : floor) tiles.setTile(c.x, c.y);
            manager = &g.add<GridManager>();
            int n = 0;
            for (auto p : at) {
                auto& o = e.create("Blue" + std::to_string(n++));
                o.setTag("Player");
                o.transform().setPosition({float(p.x), float(p.y), 0});
                auto& m = o.add<MoveableCell>();
                m.grid = manager;
                m.gyroIsActive = gyroOn;
                // The manager waits for every player in this list before it moves the group; one
                // left out would not be waited for.
                manager->cells.push_back(&m);
                players.push_back(&m);
            }
            if (more) more(e);
        });
        h.frame();  // starts: players fill their cells
    }
    // Both ends are included: row(0, 9) gives ten cells.
    static std::vector<Vec2i> row(int from, int to, int y = 0) {
        std::vector<Vec2i> out;
        for (int x = from; x <= to; ++x) out.push_back({x, y});
        return out;
    }
    Vec2 at(size_t i) { return players[i]->transform().position().xy(); }
    // Half a second is long enough for a glide at the default speed, so the tests read positions
    // at rest.
    void swipe(Vec2 from, Vec2 to) {
        h.swipe(from, to);
        h.seconds(0.5);
    }
};

TEST_F(GridTest, PlayersSlideToTheEdgeAndStackFrontMostFirst) {
    level(row(0, 9), {{2, 0}, {5, 0}});
    swipe({100, 500}, {400, 500});
    // The front player is placed first, from 5 to 9, and then the rear one from 2 to 8. In the
    // other order the rear one would have met the cell at 5 still filled and stopped at 4.
    EXPECT_EQ(at(0), Vec2(8, 0));
    EXPECT_EQ(at(1), Vec2(9, 0));
    EXPECT_TRUE(GridManager::IsFilled({8, 0}));
    EXPECT_TRUE(GridManager::IsFilled({9, 0}));
    EXPECT_FALSE(GridManager::IsFilled({2, 0}));
    EXPECT_FALSE(GridManager::IsFilled({5, 0}));
}

TEST_F(GridTest, APlayerDirectlyBehindAnotherStaysWhileTheFrontOneSlides) {
    level(row(0, 9), {{4, 0}, {5, 0}});
    swipe({100, 500}, {400, 500});
    // With a gap between them, the rear player of the test above followed. Standing directly
    // behind at the time of the request, this one keeps its cell although 5 is vacated in the same
    // move.
    EXPECT_EQ(at(0), Vec2(4, 0));
    EXPECT_EQ(at(1), Vec2(9, 0));
    EXPECT_TRUE(GridManager::IsFilled({4, 0}));
}

TEST_F(GridTest, AHoleInTheTileMapStopsASlide) {
    auto floor = row(0, 9);
    // The row starts at 0, so index 7 is also x = 7. Nine cells are left, the lookup for the hole
    // gives null, and the slide ends at 6.
    floor.erase(floor.begin() + 7);  // no tile at x = 7
    level(floor, {{2, 0}});
    ASSERT_EQ(GridManager::map()->Cells().size(), 9u);
    EXPECT_EQ(GridManager::map()->cellAt({7, 0}), nullptr);
    swipe({100, 500}, {400, 500});
    EXPECT_EQ(at(0), Vec2(6, 0));
}

TEST_F(GridTest, TheGroupMovesOnlyOnceEveryPlayerHasAskedEachOnce) {
    level(row(0, 9), {{1, 0}, {3, 0}, {5, 0}});
    players[0]->Move(MoveDirection::Right);
    players[0]->Move(MoveDirection::Right);  // twice counts once
    players[1]->Move(MoveDirection::Right);
    // Requests are counted by player and not by call, so three calls from two players leave two
    // pending.
    EXPECT_EQ(manager->pendingRequests(), 2u);
    for (auto* p : players) EXPECT_FALSE(p->isMoving());
    players[2]->Move(MoveDirection::Right);
    // The third request completes the group, and the whole move is resolved inside that call,
    // before any frame runs.
    EXPECT_EQ(manager->pendingRequests(), 0u);
    for (auto* p : players) EXPECT_TRUE(p->isMoving());
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(7, 0));
    EXPECT_EQ(at(1), Vec2(8, 0));
    EXPECT_EQ(at(2), Vec2(9, 0));
}

TEST_F(GridTest, BlockedAtTheVeryNextCellTheResponseIsTheOwnCellAndNoGlide) {
    level(row(0, 9), {{9, 0}});
    GridManager::Fill({3, 0});  // a closed door
    int started = 0;
    players[0]->OnStartedMoving.subscribe([&] { ++started; });
    players[0]->Move(MoveDirection::Right);
    // Cell 9 is the last floor cell, so the answer to a move right is the player's own cell. No
    // glide starts, the event is not raised and the cell stays filled.
    EXPECT_FALSE(players[0]->isMoving());
    EXPECT_TRUE(GridManager::IsFilled({9, 0}));
    EXPECT_EQ(started, 0);
}

TEST_F(GridTest, SwipeByReleasePointWithAStrictEightyPixelThreshold) {
    struct Case {
        Vec2 to;
        Vec2 end;
    };
    // Press at (500, 500); floor is a cross around (5, 5).
    std::vector<Vec2i> floor;
    for (int i = 0; i <= 9; ++i) {
        // The centre (5, 5) belongs to both arms, and the test on i keeps it from being added
        // twice.
        floor.push_back({i, 5});
        if (i != 5) floor.push_back({5, i});
    }
    // From a press at 500, a release at 580 is exactly 80 and does nothing, while 581 and 419 are
    // 81 away and move the player to the end of the arm. The last case is 90 on both axes, so
    // neither dominates and nothing moves.
    for (Case c : {Case{{580, 500}, {5, 5}}, Case{{581, 500}, {9, 5}}, Case{{419, 500}, {0, 5}},
                   Case{{500, 581}, {5, 9}}, Case{{500, 419}, {5, 0}}, Case{{590, 590}, {5, 5}}}) {
        level(floor, {{5, 5}});
        swipe({500, 500}, c.to);
        EXPECT_EQ(at(0), c.end) << "release at " << c.to.x << ", " << c.to.y;
    }
}

TEST_F(GridTest, OnlyTheEndPointsOfASwipeCount) {
    level(row(0, 9), {{2, 0}});
    h.input().pressPointer({500, 500});
    h.frame();
    h.input().movePointer({900, 500});
    h.frame();
    // The finger went 400 pixels to the right but is lifted where it went down, so the swipe has
    // length 0.
    h.input().releasePointer({500, 500});
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(2, 0));
}

TEST_F(GridTest, AKeyDisabledByPossibleMoveDirectionsIsIgnoredButTheSwipeStillWorks) {
    std::vector<Vec2i> floor;  // a column
    for (int y = 0; y <= 6; ++y) floor.push_back({0, y});
    level(floor, {{0, 0}});
    // The flag only gates the key: the tap on Up leaves the player at 0, while the upward swipe
    // below still carries it to 6.
    players[0]->possibleMoveDirections.Up = false;
    h.tapKey(Key::Up);
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(0, 0));
    swipe({500, 500}, {500, 700});
    EXPECT_EQ(at(0), Vec2(0, 6));
    players[0]->possibleMoveDirections.Down = true;
    h.tapKey(Key::Down);
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(0, 0));
}

TEST_F(GridTest, KeysAreTheContentsOwn) {
    level(row(0, 9), {{2, 0}});
    // Only the player's own binding counts, so the arrow key must do nothing once right is moved
    // to D.
    players[0]->right = Key::D;
    h.tapKey(Key::Right);
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(2, 0));
    h.tapKey(Key::D);
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(9, 0));
}

TEST_F(GridTest, GlideDurationIsFixedOrInProportionToLength) {
    // Seconds until the glide ends, from a request on a level of one player;
    // the glide runs in physics steps of 0.02 s.
    auto secondsFor = [&](int cells, bool constant) {
        // The floor ends at x = cells, so the glide from 0 is exactly that many cells long.
        level(row(0, cells), {{0, 0}});
        players[0]->constantSpeed = constant;
        players[0]->moveSpeed = 6;
        players[0]->Move(MoveDirection::Right);
        int n = 0;
        // The limit of 1000 frames ends the loop if a glide never finishes; the position check
        // then reports the failure.
        while (players[0]->isMoving() && n < 1000) {
            h.frame();
            ++n;
        }
        EXPECT_EQ(at(0), Vec2(float(cells), 0));
        return n * h.frameSeconds();
    };
    // Without constantSpeed, one cell and three cells both take 1 / 6, about 0.167 s. With it the
    // time grows with the length: 3 / 6 = 0.5 s.
    const double one = secondsFor(1, false);
    // Within a step: where the frames fall between the steps is not the glide's.
    EXPECT_NEAR(secondsFor(3, false), one, 0.021);
    EXPECT_NEAR(one, 1.0 / 6, 0.04);
    EXPECT_NEAR(secondsFor(3, true), 0.5, 0.04);
}

TEST_F(GridTest, AFrozenGlideNeverEndsAndTheGroupWaits) {
    level(row(0, 9), {{2, 0}, {5, 0}});
    // At speed 0 the glide starts but makes no progress, so this player stays in motion until a
    // speed is set.
    players[0]->moveSpeed = 0;
    swipe({100, 500}, {400, 500});
    EXPECT_TRUE(players[0]->isMoving());
    EXPECT_EQ(at(1), Vec2(9, 0));
    swipe({400, 500}, {100, 500});  // the frozen one cannot ask
    EXPECT_EQ(at(1), Vec2(9, 0));
    // Only the player at 9 could ask. Its request stays pending, so the group does not move.
    EXPECT_EQ(manager->pendingRequests(), 1u);
    players[0]->moveSpeed = 35;
    h.seconds(0.5);
    // The glide picks up where it stood and still ends at 8, the cell settled when the group
    // moved.
    EXPECT_EQ(at(0), Vec2(8, 0));
}

TEST_F(GridTest, APlayerSwitchedOffMidGlideStandsWhereTheGridHoldsItAndTheGroupGoesOn) {
    level(row(0, 9), {{2, 0}, {5, 0}});
    players[0]->moveSpeed = 1;  // a second to glide
    swipe({100, 500}, {400, 500});
    ASSERT_TRUE(players[0]->isMoving());
    // The grid gave this player cell 8 when the move was resolved. Switching it off ends the glide
    // and puts it there, so its position and the filled cell agree again.
    players[0]->object().setActive(false);
    h.frame();
    players[0]->object().setActive(true);
    EXPECT_FALSE(players[0]->isMoving());
    EXPECT_EQ(at(0), Vec2(8, 0));
    players[0]->moveSpeed = 35;
    // The player at 8 slides to 0. The one at 9 stays, because its neighbour's cell was still
    // taken when they asked.
    swipe({400, 500}, {100, 500});  // both ask again and the group moves
    EXPECT_EQ(at(0), Vec2(0, 0));
    EXPECT_EQ(at(1), Vec2(9, 0));  // it was directly behind
    EXPECT_TRUE(GridManager::IsFilled({0, 0}));
    EXPECT_FALSE(GridManager::IsFilled({8, 0}));
}

TEST_F(GridTest, ADestroyedPlayerNoLongerHoldsUpTheGroupOrItsCell) {
    level(row(0, 9), {{2, 0}, {5, 0}});
    // Freezing the front player lets the rear one come to rest at 8 first; the front one then
    // finishes its way to 9.
    players[1]->moveSpeed = 0;
    swipe({100, 500}, {400, 500});  // 5 -> 9 frozen; 2 -> 8
    players[1]->moveSpeed = 35;
    h.seconds(0.5);
    // The one at 8 asks left; the other is killed before it asks.
    players[1]->Move(MoveDirection::Left);
    EXPECT_EQ(manager->pendingRequests(), 1u);
    h.engine().destroy(players[0]->object());
    // Within the same frame, the next request no longer waits for it and
    // finds its cell free.
    players[1]->Move(MoveDirection::Left);
    EXPECT_TRUE(players[1]->isMoving());
    h.seconds(0.5);
    // The dead player has also left the manager's list, so later moves wait for one player only.
    EXPECT_EQ(manager->cells.size(), 1u);
    EXPECT_FALSE(GridManager::IsFilled({8, 0}));
    // The way from 9 to 0 leads through 8, so the slide itself proves that the dead player's cell
    // was freed.
    EXPECT_EQ(at(1), Vec2(0, 0));
}

TEST_F(GridTest, ADeathThatCompletesTheGroupResolvesTheWaitingRequests) {
    level(row(0, 9), {{2, 0}, {5, 0}});
    players[1]->Move(MoveDirection::Right);
    EXPECT_EQ(manager->pendingRequests(), 1u);
    // Nobody asks again after this. The death leaves a group of one whose request is already in,
    // and that alone must set the move going.
    h.engine().destroy(players[0]->object());
    h.seconds(0.5);
    EXPECT_EQ(at(1), Vec2(9, 0));
    EXPECT_FALSE(GridManager::IsFilled({2, 0}));
}

TEST_F(GridTest, GyroscopeAsksOnlyPastTheThreshold) {
    std::vector<Vec2i> floor = row(0, 9, 5);
    for (int y = 0; y <= 9; ++y)
        if (y != 5) floor.push_back({5, y});
    level(floor, {{5, 5}});
    // The sensor is enabled here although gyroIsActive is still false for the player.
    EXPECT_TRUE(h.input().gyro.enabled);
    // Restart with the gyroscope control on.
    gyroOn = true;
    level(floor, {{5, 5}});
    players[0]->gyroSensivity = 2;
    // A rate equal to the sensitivity of 2 is not enough; 2.01 is. A positive rate about x asks
    // for down, which takes the player from (5, 5) to (5, 0).
    h.input().gyro.rotationRate = {2, 0, 0};
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(5, 5));
    h.input().gyro.rotationRate = {2.01f, 0, 0};
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(5, 0));
    h.input().gyro.rotationRate = {0, -3, 0};
    h.seconds(0.5);
    EXPECT_EQ(at(0), Vec2(5, 0));  // off the cross's row: left is not floor
}

}  // namespace
