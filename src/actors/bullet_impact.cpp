#include "actors/bullet_impact.h"

#include "actors/actor_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void BulletImpact::start() {
    sound = get<AudioPlayer>();
    startRoutine(Finish());
}

Routine BulletImpact::Finish() {
    if (ps) ps->Play();
    if (actors::soundOn() && sound) sound->Play();
    // Real time: a pause meanwhile does not hold the outcome back.
    co_await waitRealSeconds(psTime);
    // The hearts are read now, at the end of the wait, not at the hit.
    actors::loseAttempt(*this);
}

}  // namespace zubo

using zubo::BulletImpact;
ZUBO_COMPONENT(BulletImpact,
               reg.field("ps", &BulletImpact::ps);
               reg.field("psTime", &BulletImpact::psTime).range(0, 86400))
