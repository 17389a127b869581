#include "level/level_support.h"

#include "core/global_control.h"
#include "core/level_attempt.h"
#include "movement/moveable_cell.h"
#include "movement/ray_powered_move.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo::level {

void reportMissing(const Component& self, const std::string& what) {
    self.engine().services().log().error(self.typeName() + " on \"" + self.object().name() + "\": " + what);
}

bool soundOn() { return !GlobalControl::Instance || GlobalControl::Instance->sound == 0; }
bool vibrationOn() { return !GlobalControl::Instance || GlobalControl::Instance->vibration == 0; }

std::string chapterLevelsMenu(int n) {
    if (n < 22) return "Chapter1LevelsMenu";
    if (n <= 42) return "Chapter2LevelsMenu";
    if (n <= 63) return "Chapter3LevelsMenu";
    return {};
}

void reloadLevel(const Component& self) { self.engine().loadScene(self.engine().activeSceneIndex()); }

void loseLevel(const Component& self) {
    GlobalControl* g = GlobalControl::Instance.get();
    if (!g) {
        reportMissing(self, "no GlobalControl to take a heart from; the level is not restarted");
        return;
    }
    if (g->life >= 1) {
        if (!attempt::decide(self, AttemptOutcome::Lost)) return;
        g->LoseHeart();
        reloadLevel(self);
        return;
    }
    const std::string menu = chapterLevelsMenu(self.engine().activeSceneIndex());
    if (menu.empty()) return;
    if (!attempt::decide(self, AttemptOutcome::Lost)) return;
    self.engine().loadScene(menu);
}

void setSpeedOfTagged(const Component& self, const std::string& tag, const std::string& gridName,
                      const std::string& rayName, float speed) {
    auto found = self.engine().findAllWithTag(tag);
    if (found.empty()) return;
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
