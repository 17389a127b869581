/*
 * Passes a player's touch on to the boss manager found through its parents, then switches itself
 * off so that it counts once.
 */
#include "actors/halloween_boss_switches.h"

#include "actors/actor_support.h"
#include "actors/halloween_boss_manager.h"
#include "platform/registry.h"

namespace zubo {

void HalloweenBossSwitches::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (auto* manager = object().getInParent<HalloweenBossManager>()) {
        // Raised before the call, because BossStatus() picks its reaction from this count.
        manager->secondPhase += 1;
        manager->BossStatus();
    } else {
        actors::reportMissing(*this, "HalloweenBossManager");
    }
    object().setActive(false);
}

}  // namespace zubo

using zubo::HalloweenBossSwitches;
ZUBO_COMPONENT(HalloweenBossSwitches)
