/*
 * Turns a player's touch of the border into a delayed loss: the trigger only raises a flag, which
 * a routine started at load polls frame by frame before it waits and ends the attempt.
 */
#include "level/border_script.h"

#include "actors/actor_support.h"
#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/registry.h"

namespace zubo {

void BorderScript::start() { startRoutine(Finish()); }

void BorderScript::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("Player")) {
        outOfBounds = true;
        if (actors::soundOn())
            if (auto* audio = get<AudioPlayer>()) audio->Play();
    }
    if (o.compareTag("bullet")) engine().destroy(o);
}

Routine BorderScript::Finish() {
    for (;;) {
        while (!outOfBounds) co_await nextFrame();
        co_await waitSeconds(borderDeathTime);
        actors::loseAttempt(*this);
        // The flag stays up, so loseAttempt is called again after another borderDeathTime for as
        // long as this routine runs.
        co_await nextFrame();
    }
}

}  // namespace zubo

using zubo::BorderScript;

ZUBO_COMPONENT(BorderScript, reg.field("borderDeathTime", &BorderScript::borderDeathTime).range(0, 86400))
