// A decorative fish whose animation bursts when a player touches it.
#pragma once

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class FishScript : public Component {
public:
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    bool slowingDown() const { return playing; }

private:
    Ref<AnimationPlayer> fish;
    bool playing = false;
};

}  // namespace zubo
