// A bomb: harmless until the boss passes over it, then deadly for a while.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class BombScript : public Component {
public:
    float bombTime = 0;  // content: seconds armed after the boss's touch
    bool hit = false;    // armed

    void start() override;
    void onTriggerEnter(Collider& other) override;
    Routine BombTime();

private:
    Ref<Sprite> bossSprite;
};

}  // namespace zubo
