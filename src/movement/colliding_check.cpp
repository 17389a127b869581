#include "movement/colliding_check.h"

#include "movement/characters.h"
#include "platform/registry.h"

namespace zubo {

void CollidingCheck::onTriggerEnter(Collider& other) {
    if (isCharacter(other.object())) isColliding = true;
}

void CollidingCheck::onTriggerStay(Collider& other) {
    if (isCharacter(other.object())) isColliding = true;
}

// Cleared even if another character is still inside: its next stay sets it again.
void CollidingCheck::onTriggerExit(Collider& other) {
    if (isCharacter(other.object())) isColliding = false;
}

}  // namespace zubo

using zubo::CollidingCheck;

ZUBO_COMPONENT(CollidingCheck, reg.field("isColliding", &CollidingCheck::isColliding))
