#include "movement/ray_button.h"

#include "movement/button_look.h"
#include "movement/characters.h"
#include "movement/doors.h"
#include "movement/sound_on.h"
#include "platform/registry.h"

namespace zubo {

void RayButton::start() {
    counter2 = 1;
    sound = get<AudioPlayer>();
    doors::settleRayDoors(engine(), Block);
    showButtonLook(*this, false);
}

// In physics steps, as the glides move: when a door shuts must not hang on the frames.
void RayButton::fixedUpdate() { doors::closeFreedRayDoors(engine(), Block); }

void RayButton::onTriggerEnter(Collider& other) {
    if (isCharacter(other.object())) ButtonToggler();
}

void RayButton::ButtonToggler() {
    if (counter2 > 1) return;  // used
    doors::flipRayDoors(engine(), Block);
    ++counter2;
    if (soundOn() && sound) sound->Play();
    showButtonLook(*this, true);
}

}  // namespace zubo

using zubo::RayButton;

ZUBO_COMPONENT(RayButton,
               reg.field("Block", &RayButton::Block);
               reg.op("ButtonToggler", &RayButton::ButtonToggler))
