/*
 * Latches one inversion flag when a player leaves the trigger, then answers with a sound, the
 * on-screen indicator and its own animation.
 */
#include "movement/inverse_movement.h"

#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

thread_local bool InverseMovement::isInverse = false;

void InverseMovement::start() {
    anim = get<AnimationPlayer>();
    sound = get<AudioPlayer>();
}

// On leaving, not entering: a player that turns back inside still inverts.
void InverseMovement::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // The flag is static, so after one inverter has fired the others do nothing either until it is
    // cleared.
    if (isInverse) return;
    if (soundOn() && sound) sound->Play();
    isInverse = true;
    if (inverserHUD) inverserHUD->Play("Inverser On");
    else engine().services().log().error("InverseMovement on \"" + object().name() + "\": no inverserHUD");
    if (anim) anim->Play("inverserAnim");
}

}  // namespace zubo

using zubo::InverseMovement;

ZUBO_COMPONENT(InverseMovement, reg.field("inverserHUD", &InverseMovement::inverserHUD))
