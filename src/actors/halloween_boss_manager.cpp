/*
 * Plays the boss's reactions and leads from its defeat to the first scene. BossStatus picks the
 * reaction from secondPhase, which is only read here, so the count must be raised before the call.
 * The second reaction starts a routine that shows the panel and plays the clip; the listener added
 * in start then answers the clip's end through GameHasEnded.
 */
#include "actors/halloween_boss_manager.h"

#include "actors/actor_support.h"
#include "core/saved_keys.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void HalloweenBossManager::start() {
    if (!clip) return actors::reportMissing(*this, "clip");
    // The listener may be called after this component is gone, so it holds a reference it can test
    // instead of a bare this.
    Ref<HalloweenBossManager> self(this);
    Ref<VideoPlayer> video = clip;
    clip->loopPointReached.add([self, video] {
        if (self) self->GameHasEnded(video);
    });
}

void HalloweenBossManager::BossStatus() {
    // Counts other than 1 and 2 do nothing.
    if (secondPhase == 1) {
        actors::play(*this, Ref<AnimationPlayer>(get<AnimationPlayer>()), "the boss's animation player",
                     "FirstDamageBoss");
    } else if (secondPhase == 2) {
        // Stored at the defeat, before the ending: leaving during it keeps the boss beaten.
        engine().services().store().setInt(keys::kBoss3Killed, 1);
        if (ps) ps->Play();
        startRoutine(HalloweenBossDefeated());
    }
}

// The one-second pause leaves the particle effect in view before the panel appears.
Routine HalloweenBossManager::HalloweenBossDefeated() {
    co_await waitSeconds(1);
    if (clipPanel)
        clipPanel->setActive(true);
    else
        actors::reportMissing(*this, "clipPanel");
    if (clip)
        clip->Play();
    else
        actors::reportMissing(*this, "clip");
}

void HalloweenBossManager::GameHasEnded(Ref<VideoPlayer>) { engine().loadScene(0); }

}  // namespace zubo

using zubo::HalloweenBossManager;
ZUBO_COMPONENT(HalloweenBossManager,
               reg.field("ps", &HalloweenBossManager::ps);
               reg.field("clip", &HalloweenBossManager::clip);
               reg.field("clipPanel", &HalloweenBossManager::clipPanel);
               reg.op("BossStatus", &HalloweenBossManager::BossStatus);
               reg.op("GameHasEnded", &HalloweenBossManager::GameHasEnded))
