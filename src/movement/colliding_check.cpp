#include "movement/colliding_check.h"

#include "platform/registry.h"

namespace zubo {

namespace {
bool isCharacter(const Collider& c) { return c.object().compareTag("Player") || c.object().compareTag("guys"); }
}  // namespace

void CollidingCheck::onTriggerEnter(Collider& other) {
    if (isCharacter(other)) isColliding = true;
}

void CollidingCheck::onTriggerStay(Collider& other) {
    if (isCharacter(other)) isColliding = true;
}

// Cleared even if another character is still inside: its next stay sets it again.
void CollidingCheck::onTriggerExit(Collider& other) {
    if (isCharacter(other)) isColliding = false;
}

}  // namespace zubo

using zubo::CollidingCheck;

ZUBO_COMPONENT(CollidingCheck, reg.field("isColliding", &CollidingCheck::isColliding))
