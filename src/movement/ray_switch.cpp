#include "movement/ray_switch.h"

#include "movement/doors.h"
#include "movement/lever.h"
#include "movement/sound_on.h"
#include "platform/registry.h"

namespace zubo {

void RaySwitch::start() {
    anim = get<AnimationPlayer>();
    sound = get<AudioPlayer>();
    doors::settleRayDoors(engine(), Block);
}

// In physics steps, as the glides move: when a gate shuts must not hang on the frames.
void RaySwitch::fixedUpdate() { doors::closeFreedRayDoors(engine(), Block); }

// Only "Player" works a switch; "guys" pass over it.
void RaySwitch::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    swingLever(*this, anim.get(), other.object());
    SwitchToggler();
}

void RaySwitch::SwitchToggler() {
    doors::flipRayDoors(engine(), Block);
    if (soundOn() && sound) sound->Play();
}

}  // namespace zubo

using zubo::RaySwitch;

ZUBO_COMPONENT(RaySwitch,
               reg.field("Block", &RaySwitch::Block);
               reg.op("SwitchToggler", &RaySwitch::SwitchToggler))
