#include "movement/ray_button.h"

#include "movement/doors.h"
#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

namespace {

bool isCharacter(const SceneObject& o) { return o.compareTag("Player") || o.compareTag("guys"); }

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

void RayButton::start() {
    counter2 = 1;
    sound = get<AudioPlayer>();
    for (auto& door : Block) {
        if (!door) continue;
        if (doors::isClosed(*door)) doors::makeRayBlocking(*door);
        else if (doors::isOpen(*door)) doors::makeRayPassable(*door);
    }
    showLook(*this, false);
}

void RayButton::onTriggerEnter(Collider& other) {
    if (isCharacter(other.object())) ButtonToggler();
}

void RayButton::ButtonToggler() {
    if (counter2 > 1) return;  // used
    for (auto& door : Block) {
        if (!door) continue;
        if (doors::isClosed(*door)) {
            doors::playDoor(*door, "DoorOpen");
            door->setTag("open");
            doors::makeRayPassable(*door);
        } else if (doors::isOpen(*door)) {
            doors::playDoor(*door, "DoorClose");
            door->setTag("close");
            doors::makeRayBlocking(*door);
        }
    }
    ++counter2;
    if (soundOn() && sound) sound->Play();
    showLook(*this, true);
}

}  // namespace zubo

using zubo::RayButton;

ZUBO_COMPONENT(RayButton,
               reg.field("Block", &RayButton::Block);
               reg.op("ButtonToggler", &RayButton::ButtonToggler))
