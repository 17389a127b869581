#include "actors/fish_script.h"

#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void FishScript::start() { fish = object().getInChildren<AnimationPlayer>(); }

void FishScript::update() {
    if (!playing || !fish) return;
    // A fixed amount per frame, as the fish always slowed.
    fish->speed -= 0.05f;
    if (fish->speed <= 1) {
        fish->speed = 1;
        playing = false;
    }
}

void FishScript::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player") || !fish) return;
    fish->speed = 8;
    playing = true;
}

}  // namespace zubo

using zubo::FishScript;
ZUBO_COMPONENT(FishScript)
