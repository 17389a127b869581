/*
 * Turns a swipe or an arrow key into one group move of the ray characters. update reads the
 * pointer and the keys and hands a direction to Sort. Sort reports it, reverses it when movement
 * is inverted, orders the group by position and starts the matching Status call. All four of those
 * end in status, which measures each character's clearance before it lets the first one go. Check
 * then derives the move flag from the characters themselves, and update starts nothing new while
 * that flag is set.
 */
#include "movement/raycast_manager.h"

#include <algorithm>

#include "core/level_attempt.h"
#include "movement/inverse_movement.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace zubo {

namespace {
constexpr float kSwipeThreshold = 80;  // screen pixels, strictly more

RaycastManager::Direction opposite(RaycastManager::Direction d) {
    using D = RaycastManager::Direction;
    switch (d) {
        case D::Right: return D::Left;
        case D::Left: return D::Right;
        case D::Up: return D::Down;
        case D::Down: return D::Up;
    }
    // A value outside the four directions comes back unchanged and then matches no case in Sort,
    // so nothing moves.
    return d;
}
}  // namespace

// The flag is static and outlives a level, so an inversion left on earlier would otherwise carry
// over into this one.
void RaycastManager::start() { InverseMovement::isInverse = false; }

// Check and the measuring pass of status follow the references without testing them, so this has
// to run first in both.
void RaycastManager::dropDestroyed() {
    // Gone from the moment its destroy is asked, not only at the end of the frame.
    players.erase(std::remove_if(players.begin(), players.end(),
                                 [](const Ref<RayPoweredMove>& p) { return !p || p->object().destroyRequested(); }),
                  players.end());
}

void RaycastManager::update() {
    dropDestroyed();
    Input& in = input();
    if (in.pointerDown()) MousePos1 = in.pointerPosition();
    if (in.pointerHeld()) {
        MousePos2 = in.pointerPosition();
        deltaX = MousePos2.x - MousePos1.x;
        deltaY = MousePos2.y - MousePos1.y;
    }
    // On release the deltas still hold the values of the last frame in which the pointer was held.
    if (in.pointerUp() && !move) {
        Director();
        // A key on the same frame must not start a second move over this one.
        Check();
    }
    if (in.keyDown(Key::Right) && !move) Sort(Direction::Right);
    else if (in.keyDown(Key::Left) && !move) Sort(Direction::Left);
    else if (in.keyDown(Key::Up) && !move) Sort(Direction::Up);
    else if (in.keyDown(Key::Down) && !move) Sort(Direction::Down);
    Check();
}

// The longer axis decides, and both comparisons are strict. A drag of (90, -85) goes Right, (100,
// 100) does nothing, and exactly 80 pixels is still too short.
void RaycastManager::Director() {
    const float ax = std::abs(deltaX), ay = std::abs(deltaY);
    if (ax > ay) {
        if (deltaX > 0 && ax > kSwipeThreshold) Sort(Direction::Right);
        else if (deltaX < 0 && ax > kSwipeThreshold) Sort(Direction::Left);
    } else if (ay > ax) {
        if (deltaY > 0 && ay > kSwipeThreshold) Sort(Direction::Up);
        else if (deltaY < 0 && ay > kSwipeThreshold) Sort(Direction::Down);
    }
}

void RaycastManager::Sort(Direction direction) {
    attempt::notePlayed(*this);
    dropDestroyed();
    if (onSwipe && int(direction) >= 0 && int(direction) <= 3) {
        // Indexed by the value of Direction, so the order must follow that enum.
        constexpr Key kKeys[] = {Key::Right, Key::Left, Key::Up, Key::Down};
        onSwipe(kKeys[int(direction)]);
    }
    // Once inverted the group goes the other way, and is ordered and cleared
    // for the way it goes: clearances measured the swiped way let a mover
    // count a friend as making room that cannot move, and both rested on one tile.
    if (InverseMovement::isInverse) direction = opposite(direction);
    // The sort is stable and starts from the last order, so characters level on this axis keep
    // their earlier sequence. Going Right, x values 1, 3, 2 become 3, 2, 1.
    std::vector<Ref<RayPoweredMove>> sorted = players;
    auto by = [&](auto key, bool descending) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Ref<RayPoweredMove>& a, const Ref<RayPoweredMove>& b) {
            float ka = key(a->transform().position()), kb = key(b->transform().position());
            return descending ? ka > kb : ka < kb;
        });
    };
    auto x = [](Vec3 p) { return p.x; };
    auto y = [](Vec3 p) { return p.y; };
    switch (direction) {
        case Direction::Right:
            by(x, true);
            players = std::move(sorted);
            StatusRight();
            break;
        case Direction::Left:
            by(x, false);
            players = std::move(sorted);
            StatusLeft();
            break;
        case Direction::Up:
            by(y, true);
            players = std::move(sorted);
            StatusUp();
            break;
        case Direction::Down:
            by(y, false);
            players = std::move(sorted);
            StatusDown();
            break;
    }
}

// cast must fill the very list that hits names, because it is read straight afterwards. Only the
// first hit counts, and a character without hits gets no permit.
void RaycastManager::status(std::vector<RayHit> RayPoweredMove::*hits, void (RayPoweredMove::*cast)(),
                            bool depthCounts) {
    dropDestroyed();
    // Every clearance is measured before anyone moves.
    for (auto& ref : players) {
        RayPoweredMove& p = *ref;
        (p.*cast)();
        const std::vector<RayHit>& seen = p.*hits;
        if (seen.empty()) {
            p.movePermit = false;
            continue;
        }
        const Vec3 pos = p.transform().position();
        const Vec2 hit = seen.front().point;
        // With depthCounts the mover's own z adds to the distance: 0.8 across at z 1 measures
        // about 1.28 and permits the move, while the flat 0.8 does not.
        const float d = depthCounts ? distance(pos, Vec3(hit.x, hit.y, 0)) : distance(pos.xy(), hit);
        p.movePermit = d > 1.0f;
    }
    for (auto& ref : players)
        if (ref) ref->Caster(ref.get()->*hits);
}

void RaycastManager::StatusRight() {
    status(&RayPoweredMove::Right, &RayPoweredMove::RightRay, true);
}
void RaycastManager::StatusLeft() {
    status(&RayPoweredMove::Left, &RayPoweredMove::LeftRay, false);
}
void RaycastManager::StatusUp() {
    status(&RayPoweredMove::Up, &RayPoweredMove::UpRay, false);
}
void RaycastManager::StatusDown() {
    status(&RayPoweredMove::Down, &RayPoweredMove::DownRay, false);
}

void RaycastManager::Check() {
    dropDestroyed();
    if (players.empty()) return;
    move = std::any_of(players.begin(), players.end(), [](const Ref<RayPoweredMove>& p) { return p->isMoving; });
}

}  // namespace zubo

using zubo::RaycastManager;

// Sort and the Status operations called by name do not pass through update, so its test of the
// move flag does not apply to them.
ZUBO_COMPONENT(RaycastManager,
               reg.field("players", &RaycastManager::players);
               reg.op("Sort", &RaycastManager::Sort);
               reg.op("StatusRight", &RaycastManager::StatusRight);
               reg.op("StatusLeft", &RaycastManager::StatusLeft);
               reg.op("StatusUp", &RaycastManager::StatusUp);
               reg.op("StatusDown", &RaycastManager::StatusDown))
