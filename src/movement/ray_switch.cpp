#include "movement/ray_switch.h"

#include "movement/doors.h"
#include "movement/lever.h"
#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void RaySwitch::start() {
    anim = get<AnimationPlayer>();
    sound = get<AudioPlayer>();
    for (auto& door : Block) {
        if (!door) continue;
        if (doors::isClosed(*door)) doors::makeRayBlocking(*door);
        else if (doors::isOpen(*door)) doors::makeRayPassable(*door);
    }
}

// Only "Player" works a switch; "guys" pass over it.
void RaySwitch::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    swingLever(*this, anim.get(), other.object());
    SwitchToggler();
}

void RaySwitch::SwitchToggler() {
    for (auto& door : Block) {
        if (!door) continue;
        if (doors::isOpen(*door)) {
            doors::playDoor(*door, "DoorClose");
            door->setTag("close");
            doors::makeRayBlocking(*door);
        } else if (doors::isClosed(*door)) {
            doors::playDoor(*door, "DoorOpen");
            door->setTag("open");
            doors::makeRayPassable(*door);
        }
    }
    if (soundOn() && sound) sound->Play();
}

}  // namespace zubo

using zubo::RaySwitch;

ZUBO_COMPONENT(RaySwitch,
               reg.field("Block", &RaySwitch::Block);
               reg.op("SwitchToggler", &RaySwitch::SwitchToggler))
