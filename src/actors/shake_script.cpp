/*
 * Reacts to a player whose status matches the obstacle's direction: it starts a short delayed
 * vibration if that setting is on, and sets the remaining time of the CameraShake on ToBeShaked.
 */
#include "actors/shake_script.h"

#include "actors/actor_support.h"
#include "actors/camera_shake.h"
#include "movement/animation_controller.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

namespace {
// These words are compared with the mover's status as text, so the spelling must agree on both
// sides.
const char* statusFor(ShakeScript::Direction d) {
    switch (d) {
        case ShakeScript::Direction::right: return "goingRight";
        case ShakeScript::Direction::left: return "goingLeft";
        case ShakeScript::Direction::up: return "goingUp";
        case ShakeScript::Direction::down: return "goingDown";
    }
    return "";
}
}  // namespace

void ShakeScript::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (!o.compareTag("Player")) return;
    auto* mover = o.get<movement::AnimationController>();
    if (!mover) return actors::reportMissing(*this, "the AnimationController of \"" + o.name() + "\"");
    statusCheck = mover->status;
    // With direction right, only "goingRight" passes; a player going up ends here, with neither
    // vibration nor shake.
    if (statusCheck != statusFor(direction)) return;
    if (actors::vibrationOn()) startRoutine(VibrateControl());
    // The time is assigned, not added: a second hit with shakeTime 0.1 leaves 0.1 seconds to run,
    // however much was left before.
    if (CameraShake* shake = ToBeShaked ? ToBeShaked->get<CameraShake>() : nullptr)
        shake->shakeDuration = shakeTime;
    else
        actors::reportMissing(*this, "the CameraShake of ToBeShaked");
}

Routine ShakeScript::VibrateControl() {
    co_await waitSeconds(0.05f);
    // The device is looked up after the pause, and a host that has none skips the vibration
    // without a report.
    if (auto* device = engine().services().get<Vibration>()) device->vibrate(100);
}

}  // namespace zubo

using zubo::ShakeScript;
ZUBO_COMPONENT(ShakeScript,
               reg.field("direction", &ShakeScript::direction).range(0, 3);
               reg.field("ToBeShaked", &ShakeScript::ToBeShaked);
               reg.field("shakeTime", &ShakeScript::shakeTime).range(0, 86400))
