/*
 * Helpers that reach the engine through the calling component: its log, its scene loading and its
 * tag search. They keep no state of their own.
 */
#include "level/level_support.h"

#include "movement/moveable_cell.h"
#include "movement/ray_powered_move.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo::level {

void reportMissing(const Component& self, const std::string& what) {
    self.engine().services().log().error(self.typeName() + " on \"" + self.object().name() + "\": " + what);
}

void reloadLevel(const Component& self) { self.engine().loadScene(self.engine().activeSceneIndex()); }

void setSpeedOfTagged(const Component& self, const std::string& tag, const std::string& gridName,
                      const std::string& rayName, float speed) {
    auto found = self.engine().findAllWithTag(tag);
    if (found.empty()) return;
    // The first object found decides for the whole group: if it bears the grid name, only
    // MoveableCell speeds are set, and tagged objects without that component are skipped.
    const std::string& first = found.front()->name();
    if (first == gridName) {
        for (auto* o : found)
            if (auto* cell = o->get<Grid::MoveableCell>()) cell->moveSpeed = speed;
    } else if (first == rayName) {
        for (auto* o : found)
            if (auto* ray = o->get<RayPoweredMove>()) ray->speed = speed;
    }
}

}  // namespace zubo::level
