/*
 * Arms a bomb when the boss touches it and kills a player who enters while it is armed. The
 * trigger handler sets hit, and the BombTime routine, polling it each frame, clears it again.
 */
#include "actors/bomb_script.h"

#include "actors/actor_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void BombScript::start() {
    bossSprite = get<Sprite>();
    startRoutine(BombTime());
}

void BombScript::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("boss")) {
        if (bossSprite) bossSprite->shown = true;
        hit = true;
    }
    if (o.compareTag("Player") && hit && !o.destroyRequested()) {
        engine().destroy(o);
        // A bomb kill ends the attempt like every other kill.
        actors::loseAttempt(*this);
    }
}

Routine BombScript::BombTime() {
    for (;;) {
        if (!hit) {
            co_await nextFrame();
            continue;
        }
        // The countdown is not restarted by a second touch: with bombTime 3, a touch at second 2
        // still leaves the bomb disarmed at second 3.
        co_await waitSeconds(bombTime);
        if (bossSprite) bossSprite->shown = false;
        hit = false;
        co_await nextFrame();
    }
}

}  // namespace zubo

using zubo::BombScript;
ZUBO_COMPONENT(BombScript, reg.field("bombTime", &BombScript::bombTime).range(0, 1000000))
