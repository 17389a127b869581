/*
 * Connects a lever's trigger to a set of grid doors. The set is settled at start and ticked every
 * frame, and a player entering swings the lever before SwitchToggler flips it.
 */
#include "movement/switch_toggle.h"

#include "movement/lever.h"
#include "movement/sound_on.h"
#include "platform/registry.h"

namespace zubo {

void SwitchToggle::start() {
    anim = get<AnimationPlayer>();
    sound = get<AudioPlayer>();
    doors_.settle(*this, Block, ButtonPlace);
}

void SwitchToggle::update() { doors_.update(); }

// Only "Player" works a switch; "guys" pass over it.
void SwitchToggle::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    swingLever(*this, anim.get(), other.object());
    SwitchToggler();
}

void SwitchToggle::SwitchToggler() {
    // Block and ButtonPlace are matched by index, so both lists must keep the same order.
    doors_.flip(*this, Block, ButtonPlace);
    if (soundOn() && sound) sound->Play();
}

}  // namespace zubo

using zubo::SwitchToggle;

ZUBO_COMPONENT(SwitchToggle,
               reg.field("Block", &SwitchToggle::Block);
               reg.field("ButtonPlace", &SwitchToggle::ButtonPlace);
               reg.op("SwitchToggler", &SwitchToggle::SwitchToggler))
