/*
 * Keeps a door's tag, animation and blocking in step, for ray levels through the object's layer
 * and for grid levels through the filled cells of the map. A flip reads the tag, writes the
 * opposite one and then blocks or frees the way, but blocking is put off while a character is
 * there. A ray door carries its waiting close itself, as tag plus layer, until
 * `closeFreedRayDoors` finds the tile free; a grid door's close waits in a list that
 * `settlePending` works through.
 */
#include "movement/doors.h"

#include <algorithm>
#include <cmath>

#include "movement/grid_manager.h"
#include "movement/ray_powered_move.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo::doors {

bool isClosed(const SceneObject& door) { return door.compareTag("close"); }
bool isOpen(const SceneObject& door) { return door.compareTag("open"); }

void playDoor(SceneObject& door, const std::string& state) {
    // Looked up on every flip: the door may have been rebuilt since.
    if (AnimationPlayer* a = door.get<AnimationPlayer>()) a->Play(state);
    else door.engine().services().log().error("door \"" + door.name() + "\" has no animation player");
}

void makeRayBlocking(SceneObject& door) { door.setLayer(kBlockingLayer); }
void makeRayPassable(SceneObject& door) { door.setLayer(kPassableLayer); }

void makeGridBlocking(SceneObject& door, Vec2i cell, std::vector<PendingClose>& pending) {
    // Filled now, the cell would be freed again by `GridManager::resolve` when the character moves
    // off, and the closed door would no longer block.
    if (Grid::GridManager::IsCharacterOn(cell)) pending.push_back({&door, cell});
    else Grid::GridManager::Fill(cell);
}

void makeGridPassable(Vec2i cell) {
    // A character standing there holds the cell; freeing it would let another in.
    if (!Grid::GridManager::IsCharacterOn(cell)) Grid::GridManager::Unfill(cell);
}

void settlePending(std::vector<PendingClose>& pending) {
    if (pending.empty()) return;
    // The test also does the work: it fills the cell of a close that is due, then returns true to
    // drop the entry. A door queued twice is harmless, since filling a filled cell changes
    // nothing.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const PendingClose& p) {
                                     if (!p.door || !isClosed(*p.door)) return true;  // opened again meanwhile
                                     if (Grid::GridManager::IsCharacterOn(p.cell)) return false;
                                     Grid::GridManager::Fill(p.cell);
                                     return true;
                                 }),
                  pending.end());
}

bool rayTileHeld(const Engine& engine, Vec2 tile) {
    // Less than a tile apart on both axes: the character's body overlaps the tile.
    constexpr float kReach = 0.99f;
    for (const RayPoweredMove* m : engine.findObjectsOfType<RayPoweredMove>()) {
        if (m->object().destroyRequested()) continue;
        const Vec2 at = m->transform().position().xy();
        // At rest the way shrinks to the point `at`. The min and max below keep the clamp bounds
        // in order when a glide runs left or down.
        const Vec2 to = m->isMoving ? m->destination() : at;
        // The point of the way still ahead (a straight line) nearest the tile.
        const Vec2 near{std::clamp(tile.x, std::min(at.x, to.x), std::max(at.x, to.x)),
                        std::clamp(tile.y, std::min(at.y, to.y), std::max(at.y, to.y))};
        // For a glide along y = 0 towards x = 5 and a tile at x = 3, a character at x = 1 has its
        // nearest point on the tile, so the tile is held. At x = 4 the nearest point is 1 away,
        // not below 0.99, and the tile is free.
        if (std::abs(near.x - tile.x) < kReach && std::abs(near.y - tile.y) < kReach) return true;
    }
    return false;
}

bool rayCloseWaits(const SceneObject& door) { return isClosed(door) && door.layer() != kBlockingLayer; }

namespace {

// Expects the tag to be "close" already: a door left on the passable layer then reads as waiting
// in `rayCloseWaits`. `settleRayDoors` passes false for `animate`, so a door that starts closed
// does not play its closing.
void closeRayDoor(const Engine& engine, SceneObject& door, bool animate) {
    if (rayTileHeld(engine, door.transform().position().xy())) {
        makeRayPassable(door);  // waits, open
        return;
    }
    if (animate) playDoor(door, "DoorClose");
    makeRayBlocking(door);
}

}  // namespace

void settleRayDoors(const Engine& engine, const std::vector<Ref<SceneObject>>& doors) {
    for (auto& door : doors) {
        if (!door) continue;
        if (isClosed(*door)) closeRayDoor(engine, *door, false);
        else if (isOpen(*door)) makeRayPassable(*door);
    }
}

// A door listed twice is flipped twice, so its tag ends as it began.
void flipRayDoors(const Engine& engine, const std::vector<Ref<SceneObject>>& doors) {
    for (auto& door : doors) {
        if (!door) continue;
        if (isClosed(*door)) {
            // A close still waiting never showed: the door already looks open.
            if (!rayCloseWaits(*door)) playDoor(*door, "DoorOpen");
            // Changed only after `rayCloseWaits` has been asked: that reads the tag, and with
            // "open" it would answer no even for a door whose close was waiting.
            door->setTag("open");
            makeRayPassable(*door);
        } else if (isOpen(*door)) {
            door->setTag("close");
            closeRayDoor(engine, *door, true);
        }
    }
}

void closeFreedRayDoors(const Engine& engine, const std::vector<Ref<SceneObject>>& doors) {
    for (auto& door : doors)
        if (door && rayCloseWaits(*door) && !rayTileHeld(engine, door->transform().position().xy())) {
            playDoor(*door, "DoorClose");
            makeRayBlocking(*door);
        }
}

// With three doors and two cells, index 2 logs the error and returns false. Later misses, from
// `settle` or `flip` alike, return false without a log line.
bool GridDoorSet::placeOf(const Component& owner, const std::vector<Vec2i>& cells, size_t i, Vec2i& cell) {
    if (i < cells.size()) {
        cell = cells[i];
        return true;
    }
    if (!reportedShortPlaces_)
        owner.engine().services().log().error(owner.typeName() + " on \"" + owner.object().name() +
                                              "\": no ButtonPlace for door " + std::to_string(i));
    reportedShortPlaces_ = true;
    return false;
}

// Filling does nothing while there is no map, so this has to run after `GridManager::awake`.
void GridDoorSet::settle(const Component& owner, const std::vector<Ref<SceneObject>>& doors,
                         const std::vector<Vec2i>& cells) {
    for (size_t i = 0; i < doors.size(); ++i) {
        SceneObject* door = doors[i].get();
        Vec2i cell;
        if (!door || !placeOf(owner, cells, i, cell)) continue;
        if (isClosed(*door)) makeGridBlocking(*door, cell, pending_);
        else if (isOpen(*door)) makeGridPassable(cell);
    }
}

void GridDoorSet::flip(const Component& owner, const std::vector<Ref<SceneObject>>& doors,
                       const std::vector<Vec2i>& cells) {
    for (size_t i = 0; i < doors.size(); ++i) {
        SceneObject* door = doors[i].get();
        Vec2i cell;
        if (!door || !placeOf(owner, cells, i, cell)) continue;
        if (isClosed(*door)) {
            playDoor(*door, "DoorOpen");
            door->setTag("open");
            makeGridPassable(cell);
        } else if (isOpen(*door)) {
            playDoor(*door, "DoorClose");
            door->setTag("close");
            makeGridBlocking(*door, cell, pending_);
        }
    }
}

}  // namespace zubo::doors
