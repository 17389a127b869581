#include "core/level_attempt.h"

#include <memory>

#include "platform/engine.h"

namespace zubo::attempt {

namespace {

// The outcome is held by a hidden object of the active scene, so it goes with
// the scene's unload and can never leak into the next attempt or engine.
struct Record {
    const Engine* engine = nullptr;
    std::weak_ptr<const bool> marker;
    AttemptOutcome outcome = AttemptOutcome::None;
};
Record g_record;

bool current(const Engine& engine) { return g_record.engine == &engine && !g_record.marker.expired(); }

}  // namespace

bool decide(const Component& self, AttemptOutcome outcome) {
    Engine& engine = self.engine();
    if (current(engine)) return false;
    SceneObject& marker = engine.create("Attempt Outcome");
    marker.setActive(false);
    g_record.engine = &engine;
    g_record.marker = marker.lifeToken();
    g_record.outcome = outcome;
    return true;
}

AttemptOutcome outcome(const Component& self) {
    return current(self.engine()) ? g_record.outcome : AttemptOutcome::None;
}

}  // namespace zubo::attempt
