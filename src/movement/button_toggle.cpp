/*
 * Lets a button flip its doors a single time, through a character's contact or the ButtonToggler
 * operation. start first brings the cells in line with the door tags; the flip then raises
 * counter2 from 1 to 2, which turns away later calls.
 */
#include "movement/button_toggle.h"

#include "movement/button_look.h"
#include "movement/characters.h"
#include "movement/sound_on.h"
#include "platform/registry.h"

namespace zubo {

void ButtonToggle::start() {
    counter2 = 1;
    sound = get<AudioPlayer>();
    doors_.settle(*this, Block, ButtonPlace);
    showButtonLook(*this, false);
}

// Still needed after the button is used: a close may be waiting for a character to leave.
void ButtonToggle::update() { doors_.update(); }

void ButtonToggle::onTriggerEnter(Collider& other) {
    if (isCharacter(other.object())) ButtonToggler();
}

void ButtonToggle::ButtonToggler() {
    if (counter2 > 1) return;  // used
    doors_.flip(*this, Block, ButtonPlace);
    ++counter2;
    if (soundOn() && sound) sound->Play();
    showButtonLook(*this, true);
}

}  // namespace zubo

using zubo::ButtonToggle;

ZUBO_COMPONENT(ButtonToggle,
               reg.field("Block", &ButtonToggle::Block);
               reg.field("ButtonPlace", &ButtonToggle::ButtonPlace);
               reg.op("ButtonToggler", &ButtonToggle::ButtonToggler))
