/*
 * Removes a Player or guys object that enters the trigger, spawns the effect at its position and
 * rotation, and then removes the object this component sits on.
 */
#include "level/death_script.h"

#include "actors/actor_support.h"
#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void DeathScript::onTriggerEnter(Collider& other) {
    SceneObject& victim = other.object();
    if (!victim.compareTag("Player") && !victim.compareTag("guys")) return;
    if (particleGameobject)
        actors::spawn(engine(), *particleGameobject, victim.transform().position(), victim.transform().rotation());
    else
        level::reportMissing(*this, "particleGameobject is not set; the death leaves no effect");
    // Both removals happen even when the effect is missing; only the victim's is delayed, by 0.1.
    engine().destroy(victim, 0.1f);
    engine().destroy(object());
}

}  // namespace zubo

using zubo::DeathScript;

ZUBO_COMPONENT(DeathScript, reg.field("particleGameobject", &DeathScript::particleGameobject))
