// The doors' rules: a door's tag is its state ("close" blocks, "open" does
// not, any other tag is never touched). In a ray level a closed door lies on
// the blocking layer 10 and an open one on layer 0; in a grid level a closed
// door fills its cell and an open one frees it.
#pragma once

#include <string>
#include <vector>

#include "movement/vec2i.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo::doors {

constexpr int kBlockingLayer = 10;
constexpr int kPassableLayer = 0;

bool isClosed(const SceneObject& door);
bool isOpen(const SceneObject& door);

// Plays "DoorOpen" or "DoorClose" on the door's own animation player, if it has one.
void playDoor(SceneObject& door, const std::string& state);

// Ray doors: the layer follows the tag (but see the waiting close below).
void makeRayBlocking(SceneObject& door);
void makeRayPassable(SceneObject& door);

// Grid doors. A door never closes onto a cell where a character stands or is
// gliding to: the close waits in `pending` until the cell is free. Opening
// frees the cell only when no character holds it.
struct PendingClose {
    Ref<SceneObject> door;
    Vec2i cell;
};
void makeGridBlocking(SceneObject& door, Vec2i cell, std::vector<PendingClose>& pending);
void makeGridPassable(Vec2i cell);
// Fills the cells of closes still due whose cells have come free.
void settlePending(std::vector<PendingClose>& pending);

// True when a character stands on the tile centred at `tile`, is still partly
// inside it, or glides on a way that crosses or ends on it: a door there must
// not block yet. The characters are the scene's `RayPoweredMove`s.
bool rayTileHeld(const Engine& engine, Vec2 tile);

// What ray buttons and switches do with their doors: at start each layer is
// brought in line with its tag; a flip turns every "close" door "open" and
// every "open" one "close". A door told to close takes the tag "close" at
// once (what the next flip reads, whoever makes it) but stays on layer 0,
// looking open, while its tile is held (see `rayTileHeld`): "close" on layer
// 0 is a close still waiting, kept on the door itself, so every button or
// switch that lists it reads the same. Empty entries are skipped.
void settleRayDoors(const Engine& engine, const std::vector<Ref<SceneObject>>& doors);
void flipRayDoors(const Engine& engine, const std::vector<Ref<SceneObject>>& doors);
// Each physics step, after the glides have stepped: the waiting closes whose
// tiles came free block, and show closing.
void closeFreedRayDoors(const Engine& engine, const std::vector<Ref<SceneObject>>& doors);
bool rayCloseWaits(const SceneObject& door);

// The same for grid buttons and switches, whose door i has its cell at
// `cells[i]`. A door without a cell is skipped, reported once per owner.
class GridDoorSet {
public:
    void settle(const Component& owner, const std::vector<Ref<SceneObject>>& doors,
                const std::vector<Vec2i>& cells);
    void flip(const Component& owner, const std::vector<Ref<SceneObject>>& doors,
              const std::vector<Vec2i>& cells);
    // Each frame: closes waiting for a character to leave.
    void update() { settlePending(pending_); }

private:
    bool placeOf(const Component& owner, const std::vector<Vec2i>& cells, size_t i, Vec2i& cell);

    std::vector<PendingClose> pending_;
    bool reportedShortPlaces_ = false;
};

}  // namespace zubo::doors
