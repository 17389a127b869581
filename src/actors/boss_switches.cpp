/*
 * Turns a player's touch into one press: it is counted in the boss manager found through the
 * parents, then child 0 is hidden and child 1 shown.
 */
#include "actors/boss_switches.h"

#include "actors/actor_support.h"
#include "actors/amazon_boss_manager.h"
#include "platform/registry.h"

namespace zubo {

void BossSwitches::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // Off before anything else, so a later entry cannot count this switch twice in secondPhase.
    if (auto* box = get<BoxCollider>()) box->setEnabled(false);
    if (auto* manager = object().getInParent<AmazonBossManager>()) {
        manager->secondPhase += 1;
        manager->BossStatus();
    } else {
        actors::reportMissing(*this, "AmazonBossManager");
    }
    Transform& t = transform();
    if (t.childCount() > 0) t.child(0)->object().setActive(false);
    if (t.childCount() > 1) t.child(1)->object().setActive(true);
}

}  // namespace zubo

using zubo::BossSwitches;
ZUBO_COMPONENT(BossSwitches)
