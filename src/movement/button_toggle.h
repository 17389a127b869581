// A button of a grid level: the first "Player" or "guys" contact flips every
// listed door once; after that the button shows its pressed look.
#pragma once

#include <cstdint>
#include <vector>

#include "movement/doors.h"
#include "movement/vec2i.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class ButtonToggle : public Component {
public:
    std::vector<Ref<SceneObject>> Block;  // content: the doors
    std::vector<Vec2i> ButtonPlace;       // content: each door's cell, by index
    int32_t counter2 = 1;                 // above 1: used

    void ButtonToggler();

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<AudioPlayer> sound;
    doors::GridDoorSet doors_;
};

}  // namespace zubo
