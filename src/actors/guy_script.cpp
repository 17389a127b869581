#include "actors/guy_script.h"

#include <cmath>

#include "platform/input.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void GuyScript::start() {
    oldPos = transform().position().xy();
    anim = get<AnimationPlayer>();
}

void GuyScript::update() {
    MovementCheck();
    DragCheck();
}

void GuyScript::face(bool right, bool left, bool up, bool down) {
    if (!anim) return;
    anim->SetBool("right", right);
    anim->SetBool("left", left);
    anim->SetBool("up", up);
    anim->SetBool("down", down);
}

void GuyScript::MovementCheck() {
    // Exact comparisons: any change counts, and horizontal change wins.
    const Vec2 p = transform().position().xy();
    if (p.x > oldPos.x)
        face(true, false, false, false);
    else if (p.x < oldPos.x)
        face(false, true, false, false);
    else if (p.y > oldPos.y)
        face(false, false, true, false);
    else if (p.y < oldPos.y)
        face(false, false, false, true);
    else
        face(false, false, false, false);
    oldPos = p;
}

void GuyScript::DragCheck() {
    Input& in = input();
    if (in.pointerDown()) MousePos1 = in.pointerPosition();
    if (!in.pointerHeld()) return;
    MousePos2 = in.pointerPosition();
    deltaX = MousePos2.x - MousePos1.x;
    deltaY = MousePos2.y - MousePos1.y;
    const float ax = std::abs(deltaX), ay = std::abs(deltaY);
    if (ax > ay)
        face(deltaX > 0, deltaX < 0, false, false);
    else if (ay > ax)
        face(false, false, deltaY > 0, deltaY < 0);
}

}  // namespace zubo

using zubo::GuyScript;
ZUBO_COMPONENT(GuyScript)
