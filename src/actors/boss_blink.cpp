/*
 * Waits a random number of whole seconds, plays the blink animation and starts over, in one
 * endless routine.
 */
#include "actors/boss_blink.h"

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace zubo {

void BossBlink::start() {
    anim = get<AnimationPlayer>();
    startRoutine(BlinkAnimation());
}

Routine BossBlink::BlinkAnimation() {
    for (;;) {
        // Whole seconds, at least minBlink and below maxBlink.
        const int pause = engine().services().random().range(int(minBlink), int(maxBlink));
        // With minBlink 2 and maxBlink 5 the pause is 2, 3 or 4 seconds.
        co_await waitSeconds(float(pause));
        if (anim) anim->Play("BlinkBoss");
    }
}

}  // namespace zubo

using zubo::BossBlink;
ZUBO_COMPONENT(BossBlink,
               reg.field("minBlink", &BossBlink::minBlink).range(0, 86400);
               reg.field("maxBlink", &BossBlink::maxBlink).range(0, 86400))
