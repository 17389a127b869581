#include "movement/doors.h"

#include <algorithm>

#include "movement/grid_manager.h"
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
    if (Grid::GridManager::IsCharacterOn(cell)) pending.push_back({&door, cell});
    else Grid::GridManager::Fill(cell);
}

void makeGridPassable(Vec2i cell) {
    // A character standing there holds the cell; freeing it would let another in.
    if (!Grid::GridManager::IsCharacterOn(cell)) Grid::GridManager::Unfill(cell);
}

void settlePending(std::vector<PendingClose>& pending) {
    if (pending.empty()) return;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const PendingClose& p) {
                                     if (!p.door || !isClosed(*p.door)) return true;  // opened again meanwhile
                                     if (Grid::GridManager::IsCharacterOn(p.cell)) return false;
                                     Grid::GridManager::Fill(p.cell);
                                     return true;
                                 }),
                  pending.end());
}

}  // namespace zubo::doors
