/*
 * Runs the death sequence as one routine: effect, a second's wait, the parts switched off, then
 * the pop-up. DestroyBoss() is the guarded way in.
 */
#include "actors/dead_boss.h"

#include "actors/actor_support.h"
#include "platform/registry.h"

namespace zubo {

void DeadBoss::DestroyBoss() {
    // The boss dies once.
    if (started_) return;
    started_ = true;
    startRoutine(StartDestroy());
}

Routine DeadBoss::StartDestroy() {
    // Set here too, so a directly started routine also blocks a later DestroyBoss().
    started_ = true;
    if (PS) PS->Play();
    co_await waitSeconds(1);
    for (auto& part : toBeDestroyed) {
        if (part) part->setActive(false);
        // An empty entry still costs its frame.
        co_await nextFrame();
    }
    actors::play(*this, anim, "anim", "Boss Pop up");
}

}  // namespace zubo

using zubo::DeadBoss;
ZUBO_COMPONENT(DeadBoss,
               reg.field("toBeDestroyed", &DeadBoss::toBeDestroyed);
               reg.field("anim", &DeadBoss::anim);
               reg.field("PS", &DeadBoss::PS);
               reg.op("DestroyBoss", &DeadBoss::DestroyBoss))
