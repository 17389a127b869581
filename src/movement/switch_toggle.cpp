#include "movement/switch_toggle.h"

#include "movement/lever.h"
#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

bool SwitchToggle::placeOf(size_t i, Vec2i& cell) {
    if (i < ButtonPlace.size()) {
        cell = ButtonPlace[i];
        return true;
    }
    if (!reportedShortPlaces_)
        engine().services().log().error("SwitchToggle on \"" + object().name() + "\": no ButtonPlace for door " +
                                        std::to_string(i));
    reportedShortPlaces_ = true;
    return false;
}

void SwitchToggle::start() {
    anim = get<AnimationPlayer>();
    sound = get<AudioPlayer>();
    for (size_t i = 0; i < Block.size(); ++i) {
        SceneObject* door = Block[i].get();
        Vec2i cell;
        if (!door || !placeOf(i, cell)) continue;
        if (doors::isClosed(*door)) doors::makeGridBlocking(*door, cell, pending_);
        else if (doors::isOpen(*door)) doors::makeGridPassable(cell);
    }
}

void SwitchToggle::update() { doors::settlePending(pending_); }

// Only "Player" works a switch; "guys" pass over it.
void SwitchToggle::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    swingLever(*this, anim.get(), other.object());
    SwitchToggler();
}

void SwitchToggle::SwitchToggler() {
    for (size_t i = 0; i < Block.size(); ++i) {
        SceneObject* door = Block[i].get();
        Vec2i cell;
        if (!door || !placeOf(i, cell)) continue;
        if (doors::isOpen(*door)) {
            doors::playDoor(*door, "DoorClose");
            door->setTag("close");
            doors::makeGridBlocking(*door, cell, pending_);
        } else if (doors::isClosed(*door)) {
            doors::playDoor(*door, "DoorOpen");
            door->setTag("open");
            doors::makeGridPassable(cell);
        }
    }
    if (soundOn() && sound) sound->Play();
}

}  // namespace zubo

using zubo::SwitchToggle;

ZUBO_COMPONENT(SwitchToggle,
               reg.field("Block", &SwitchToggle::Block);
               reg.field("ButtonPlace", &SwitchToggle::ButtonPlace);
               reg.op("SwitchToggler", &SwitchToggle::SwitchToggler))
