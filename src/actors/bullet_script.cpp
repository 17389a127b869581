/*
 * Spins a bullet and, on its first touch of a character, swaps the victim for an impact effect.
 * Nothing here ends the attempt; that is left to what the impact template carries, such as a
 * BulletImpact.
 */
#include "actors/bullet_script.h"

#include "actors/actor_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void BulletScript::update() { transform().rotate(rotateSpeed * time().deltaTime); }

void BulletScript::onTriggerEnter(Collider& other) {
    SceneObject& victim = other.object();
    if (!victim.compareTag("Player") && !victim.compareTag("guys")) return;
    if (object().destroyRequested() || victim.destroyRequested()) return;  // one victim per bullet
    // Without a template the victim and the bullet are still destroyed, only no impact appears.
    if (particleGameobject)
        actors::spawn(engine(), *particleGameobject, victim.transform().position(), victim.transform().rotation());
    else
        actors::reportMissing(*this, "particleGameobject");
    engine().destroy(victim, 0.1f);
    engine().destroy(object());
}

}  // namespace zubo

using zubo::BulletScript;
ZUBO_COMPONENT(BulletScript,
               reg.field("rotateSpeed", &BulletScript::rotateSpeed).range(-100000, 100000);
               reg.field("particleGameobject", &BulletScript::particleGameobject);
               reg.field("lifeTime", &BulletScript::lifeTime).range(0, 86400))
