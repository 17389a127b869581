// A switch of the Halloween boss: gone once a player pressed it.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace zubo {

class HalloweenBossSwitches : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace zubo
