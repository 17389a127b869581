// A lever of a grid level: every "Player" entry flips all listed doors, and
// the lever swings by the way the player came in.
#pragma once

#include <vector>

#include "movement/doors.h"
#include "movement/vec2i.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class SwitchToggle : public Component {
public:
    std::vector<Ref<SceneObject>> Block;  // content: the doors
    std::vector<Vec2i> ButtonPlace;       // content: each door's cell, by index

    void SwitchToggler();

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<AnimationPlayer> anim;
    Ref<AudioPlayer> sound;
    doors::GridDoorSet doors_;
};

}  // namespace zubo
