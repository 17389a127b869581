#include "core/level_attempt.h"

#include <memory>

#include "platform/engine.h"

namespace zubo::attempt {

namespace {

// The record is held by a hidden object of the active scene, so it goes with
// the scene's unload and can never leak into the next attempt or engine.
struct Record {
    const Engine* engine = nullptr;
    std::weak_ptr<const bool> marker;
    AttemptOutcome outcome = AttemptOutcome::None;
    bool played = false;
};
thread_local Record g_record;  // per thread: the checker plays levels side by side

bool current(const Engine& engine) { return g_record.engine == &engine && !g_record.marker.expired(); }

// The running scene's record, made afresh the first time it is needed.
Record& record(Engine& engine) {
    if (current(engine)) return g_record;
    SceneObject& marker = engine.create("Attempt Outcome");
    marker.setActive(false);
    g_record = Record{&engine, marker.lifeToken()};
    return g_record;
}

}  // namespace

bool decide(const Component& self, AttemptOutcome outcome) {
    Record& r = record(self.engine());
    if (r.outcome != AttemptOutcome::None) return false;
    r.outcome = outcome;
    return true;
}

AttemptOutcome outcome(const Component& self) {
    return current(self.engine()) ? g_record.outcome : AttemptOutcome::None;
}

void notePlayed(const Component& self) { record(self.engine()).played = true; }

bool played(const Component& self) { return current(self.engine()) && g_record.played; }

}  // namespace zubo::attempt
