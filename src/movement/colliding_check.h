// One of the cube's four side sensors: true while a character touches that side.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace zubo {

class CollidingCheck : public Component {
public:
    bool isColliding = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace zubo
