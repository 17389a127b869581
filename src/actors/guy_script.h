// Facing of a character: the four facing booleans follow its own movement and,
// while the pointer is held, the drag direction.
#pragma once

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class GuyScript : public Component {
public:
    void start() override;
    void update() override;

private:
    void MovementCheck();
    void DragCheck();
    void face(const char* which);  // null: none

    Vec2 oldPos;
    Vec2 MousePos1;
    Vec2 MousePos2;
    Ref<AnimationPlayer> anim;
    float deltaX = 0;
    float deltaY = 0;
};

}  // namespace zubo
