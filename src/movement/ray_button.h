// A button of a ray level: the first "Player" or "guys" contact flips every
// listed door once, moving it between the blocking layer and layer 0; a door
// never shuts on a character.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class RayButton : public Component {
public:
    std::vector<Ref<SceneObject>> Block;  // content: the doors
    int32_t counter2 = 1;                 // above 1: used

    void ButtonToggler();

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
