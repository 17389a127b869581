#include "tools/level_run.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/amazon_boss_manager.h"
#include "actors/boss_manager.h"
#include "actors/halloween_boss_manager.h"
#include "core/saved_keys.h"
#include "hosts/headless/scripted_swipe.h"
#include "movement/inverse_movement.h"
#include "movement/moveable_cell.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo::tools {

LevelRun::LevelRun(const content::ContentLibrary& lib, int index) : index_(index), device_("", host.log()) {
    device_.provide(host.engine().services());
    host.onFrame = [this](double dt) { device_.advance(dt); };
    host.engine().setSceneList(lib.sceneEntries());
    loaded_ = host.engine().loadSceneNow(index);
    if (!loaded_) return;
    for (SceneObject* o : host.engine().allObjects())
        if (o->get<Camera>()) firstScene_ = o;
    characters_ = characterCells().size();
    host.frames(5);
}

bool LevelRun::lost() {
    return loaded_ && !won() && (leftLevel() || !firstScene_ || characterCells().size() < characters_);
}

std::vector<std::pair<int, int>> LevelRun::characterCells() {
    std::vector<std::pair<int, int>> out;
    for (auto* o : host.engine().findAllWithTag("Player")) {
        Vec3 p = o->transform().position();
        out.push_back({int(std::lround(p.x)), int(std::lround(p.y))});
    }
    return out;
}

bool LevelRun::swipe(const std::string& direction) {
    if (!swipeFromCentre(host, pointer_, direction)) return false;
    host.run(1);
    auto gliding = [this] {
        for (auto* o : host.engine().findAllWithTag("Player"))
            if (auto* cell = o->get<Grid::MoveableCell>(); cell && cell->isMoving()) return true;
        return false;
    };
    for (int guard = 0; guard < 600 && gliding(); ++guard) host.frame();
    return true;
}

bool LevelRun::won() {
    auto& store = host.store();
    return store.getInt(keys::levelOpen(index_ + 1)) == 1 || store.getInt(keys::levelStars(index_)) >= 1 ||
           store.getInt(keys::kBoss1Killed) == 1 || store.getInt(keys::kBoss2Killed) == 1;
}

bool LevelRun::hasBoss() {
    Engine& e = host.engine();
    return e.findObjectOfType<AmazonBossManager>() || e.findObjectOfType<BossManager>() ||
           e.findObjectOfType<HalloweenBossManager>();
}

void LevelRun::awaitWin() {
    for (int guard = 0; guard < 600 && !won() && !leftLevel(); ++guard) host.frame();
}

std::string LevelRun::state() {
    std::vector<std::string> parts;
    for (SceneObject* o : host.engine().allObjects()) {
        if (canvasOf(*o) || o->get<Camera>()) continue;  // screens and the view animate on their own
        Vec3 p = o->transform().position();
        auto r = [](float v) { return std::to_string(std::lround(v * 100)); };
        parts.push_back(o->name() + "@" + r(p.x) + "," + r(p.y) + (o->activeInHierarchy() ? "+" : "-") +
                        std::to_string(o->layer()));
    }
    std::sort(parts.begin(), parts.end());
    std::string key = std::to_string(std::llround(host.engine().time().time * 1000)) +
                      (InverseMovement::isInverse ? " inverse;" : ";");
    for (auto& s : parts) key += s + ";";
    return key;
}

std::string LevelRun::lastError() {
    std::string last;
    for (auto& line : host.log().lines())
        if (line.level == LogLevel::Error) last = line.text;
    return last;
}

}  // namespace zubo::tools
