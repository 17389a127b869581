// The cube of a physics level: a swipe or a key adds one push of force, and
// physics does the rest. A push is taken only while the cube has nearly
// stopped, and never towards a side where a character touches it. Its
// children 0 to 3 carry the top, bottom, left and right sensors.
#pragma once

#include <cstdint>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class MainCubeCode : public Component {
public:
    enum class ControlType : int32_t { Touch = 0, Keyboard = 1 };

    ControlType controlType = ControlType::Touch;  // content
    float force = 0;                               // content: magnitude of one push

    void start() override;
    void fixedUpdate() override;
    void update() override;

    // Facing from the rounded velocity (each frame).
    void AnimationController();

private:
    void TouchControl();
    void KeyboardControl();
    Routine BlinkAnimation();
    bool atRest() const;
    void push(Vec2 f);

    Vec2 MousePos1;
    Vec2 MousePos2;
    float deltaX = 0;
    float deltaY = 0;
    Ref<Body> rb;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    Ref<AnimationPlayer> anim;
};

}  // namespace zubo
