// An inverter: once a "Player" has left its area, every swipe moves the
// characters the opposite way for the rest of the level.
#pragma once

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class InverseMovement : public Component {
public:
    // One for the whole game; the swipe director clears it when a ray level starts.
    static thread_local bool isInverse;

    Ref<AnimationPlayer> inverserHUD;  // content: the on-screen indicator

    void start() override;
    void onTriggerExit(Collider& other) override;

private:
    Ref<AnimationPlayer> anim;
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
