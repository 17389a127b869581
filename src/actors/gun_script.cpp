/*
 * Schedules a repeating shot at start; each shot spawns a bullet from the template at the spawn
 * point, limits its life and pushes it once.
 */
#include "actors/gun_script.h"

#include "actors/actor_support.h"
#include "actors/bullet_script.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace zubo {

void GunScript::start() {
    if (RepeatTime <= 0) {
        // A rhythm of 0 would fire a bullet every frame.
        actors::reportMissing(*this, "a RepeatTime above 0");
        return;
    }
    // The first shot comes after half a second whatever the rhythm: with RepeatTime 2, shots fall
    // at 0.5, 2.5 and 4.5 seconds.
    invokeRepeating("ShootBullet", 0.5f, RepeatTime);
}

void GunScript::ShootBullet() {
    // Both references are checked at each shot, before anything is spawned, so a missing one costs
    // that shot and is reported again at the next.
    if (!Bullet) return actors::reportMissing(*this, "Bullet");
    if (!SpawnPoint) return actors::reportMissing(*this, "SpawnPoint");
    const Transform& at = SpawnPoint->transform();
    SceneObject& bullet = actors::spawn(engine(), *Bullet, at.position(), at.rotation());
    // A lifeTime of 0 or less sets no timed removal here.
    if (auto* script = bullet.get<BulletScript>(); script && script->lifeTime > 0)
        engine().destroy(bullet, script->lifeTime);
    // Once, along the spawn point's own "down".
    if (Body* body = bullet.get<Body>())
        body->addRelativeForce({0, -BulletSpeed}, ForceMode::Force);
    else
        actors::reportMissing(*this, "a Body on the bullet");
}

}  // namespace zubo

using zubo::GunScript;
ZUBO_COMPONENT(GunScript,
               reg.field("RepeatTime", &GunScript::RepeatTime).range(0.01, 86400);
               reg.field("BulletSpeed", &GunScript::BulletSpeed).range(0, 10000);
               reg.field("Bullet", &GunScript::Bullet);
               reg.field("SpawnPoint", &GunScript::SpawnPoint);
               reg.op("ShootBullet", &GunScript::ShootBullet))
