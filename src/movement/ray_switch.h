// A lever of a ray level: every "Player" entry flips all listed doors between
// the blocking layer and layer 0; a gate never shuts on a character.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class RaySwitch : public Component {
public:
    std::vector<Ref<SceneObject>> Block;  // content: the doors

    void SwitchToggler();

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<AnimationPlayer> anim;
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
