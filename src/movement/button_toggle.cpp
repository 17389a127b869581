#include "movement/button_toggle.h"

#include "movement/grid_manager.h"
#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

namespace {

bool isCharacter(const SceneObject& o) { return o.compareTag("Player") || o.compareTag("guys"); }

// Child 0 is the unpressed look, child 1 the pressed one.
void showLook(Component& button, bool pressed) {
    Transform& t = button.transform();
    if (t.childCount() < 2) {
        button.engine().services().log().error(button.typeName() + " on \"" + button.object().name() +
                                               "\": needs two looks as children");
        return;
    }
    t.child(0)->object().setActive(!pressed);
    t.child(1)->object().setActive(pressed);
}

}  // namespace

bool ButtonToggle::placeOf(size_t i, Vec2i& cell) {
    if (i < ButtonPlace.size()) {
        cell = ButtonPlace[i];
        return true;
    }
    if (!reportedShortPlaces_)
        engine().services().log().error("ButtonToggle on \"" + object().name() + "\": no ButtonPlace for door " +
                                        std::to_string(i));
    reportedShortPlaces_ = true;
    return false;
}

void ButtonToggle::start() {
    counter2 = 1;
    sound = get<AudioPlayer>();
    for (size_t i = 0; i < Block.size(); ++i) {
        SceneObject* door = Block[i].get();
        Vec2i cell;
        if (!door || !placeOf(i, cell)) continue;
        if (doors::isClosed(*door)) doors::makeGridBlocking(*door, cell, pending_);
        else if (doors::isOpen(*door)) doors::makeGridPassable(cell);
    }
    showLook(*this, false);
}

void ButtonToggle::update() { doors::settlePending(pending_); }

void ButtonToggle::onTriggerEnter(Collider& other) {
    if (isCharacter(other.object())) ButtonToggler();
}

void ButtonToggle::ButtonToggler() {
    if (counter2 > 1) return;  // used
    for (size_t i = 0; i < Block.size(); ++i) {
        SceneObject* door = Block[i].get();
        Vec2i cell;
        if (!door || !placeOf(i, cell)) continue;
        if (doors::isClosed(*door)) {
            doors::playDoor(*door, "DoorOpen");
            door->setTag("open");
            doors::makeGridPassable(cell);
        } else if (doors::isOpen(*door)) {
            doors::playDoor(*door, "DoorClose");
            door->setTag("close");
            doors::makeGridBlocking(*door, cell, pending_);
        }
    }
    ++counter2;
    if (soundOn() && sound) sound->Play();
    showLook(*this, true);
}

}  // namespace zubo

using zubo::ButtonToggle;

ZUBO_COMPONENT(ButtonToggle,
               reg.field("Block", &ButtonToggle::Block);
               reg.field("ButtonPlace", &ButtonToggle::ButtonPlace);
               reg.op("ButtonToggler", &ButtonToggle::ButtonToggler))
