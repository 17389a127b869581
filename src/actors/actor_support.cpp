#include "actors/actor_support.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/global_control.h"
#include "core/level_attempt.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo::actors {

namespace {
// What each live component has reported, so a gun without a bullet says so
// once rather than at every shot.
struct Reported {
    std::weak_ptr<const bool> life;
    const Component* who;
    std::string what;
};
thread_local std::vector<Reported> g_reported;  // per thread: the checker plays levels side by side
}  // namespace

void reportMissing(const Component& self, const std::string& what) {
    g_reported.erase(std::remove_if(g_reported.begin(), g_reported.end(),
                                    [](const Reported& r) { return r.life.expired(); }),
                     g_reported.end());
    for (const auto& r : g_reported)
        if (r.who == &self && r.what == what) return;
    g_reported.push_back({self.lifeToken(), &self, what});
    self.engine().services().log().error(self.typeName() + " on \"" + self.object().name() + "\": " + what +
                                         " is missing");
}

bool soundOn() {
    GlobalControl* g = GlobalControl::Instance.get();
    return !g || g->sound == 0;
}

bool vibrationOn() {
    GlobalControl* g = GlobalControl::Instance.get();
    return !g || g->vibration == 0;
}

void play(const Component& self, const Ref<AnimationPlayer>& player, const char* field, const std::string& state) {
    if (player)
        player->Play(state);
    else
        reportMissing(self, field);
}

void play(const Component& self, const Ref<ParticleEffect>& effect, const char* field) {
    if (effect)
        effect->Play();
    else
        reportMissing(self, field);
}

SceneObject& spawn(Engine& engine, const SceneObject& original, Vec3 position, float rotation) {
    SceneObject& copy = engine.instantiate(original, position, rotation);
    // Content may keep a template hidden in the scene so it never plays itself.
    if (!copy.activeSelf()) copy.setActive(true);
    return copy;
}

std::string chapterMenuFor(int buildIndex) {
    if (buildIndex <= 21) return "Chapter1LevelsMenu";
    if (buildIndex <= 42) return "Chapter2LevelsMenu";
    if (buildIndex <= 63) return "Chapter3LevelsMenu";
    return {};
}

void loseAttempt(Component& self) {
    Engine& engine = self.engine();
    GlobalControl* g = GlobalControl::Instance.get();
    const int index = engine.activeSceneIndex();
    if (!g) {
        // Without the hearts' keeper the level still restarts rather than hang.
        reportMissing(self, "GlobalControl");
        if (attempt::decide(self, AttemptOutcome::Lost)) engine.loadScene(index);
        return;
    }
    if (g->life >= 1) {
        if (!attempt::decide(self, AttemptOutcome::Lost)) return;
        g->LoseHeart();
        engine.loadScene(index);
        return;
    }
    const std::string menu = chapterMenuFor(index);
    if (menu.empty()) return;  // past the chapters the level just stays
    if (!attempt::decide(self, AttemptOutcome::Lost)) return;
    engine.loadScene(menu);
}

}  // namespace zubo::actors
