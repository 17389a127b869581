// A switch of the first boss: the first player on it presses it, once.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace zubo {

class BossSwitches : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace zubo
