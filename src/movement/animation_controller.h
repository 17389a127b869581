// Facing and movement status of the ray and grid characters, worked out each
// physics step from the change of position. Switches, ice blocks and shake
// obstacles read `status`.
//
// The engine's animation content already takes the name zubo::AnimationController,
// so this component lives in zubo::movement; content knows it as "AnimationController".
#pragma once

#include <string>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo::movement {

class AnimationController : public Component {
public:
    // "standing", "goingRight", "goingLeft", "goingUp" or "goingDown".
    std::string status = "standing";
    float minBlink = 1;  // content: seconds between blinks, at least
    float maxBlink = 6;  // and at most

    void start() override;
    void fixedUpdate() override;

private:
    void MovementCheck();
    void DragFacing();
    Routine BlinkAnimation();
    void face(const char* which);

    Vec2 oldPos;
    Vec2 MousePos1;
    Vec2 MousePos2;
    Ref<AnimationPlayer> anim;
    float deltaX = 0;
    float deltaY = 0;
    Ref<AudioPlayer> sound;
};

}  // namespace zubo::movement
