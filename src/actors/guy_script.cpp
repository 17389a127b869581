/*
 * Sets the facing twice a frame: first from the change in position since the last frame, then from
 * the pointer drag. The order matters, as a drag with a clear direction must override the
 * movement.
 */
#include "actors/guy_script.h"

#include "movement/facing.h"
#include "platform/engine.h"
#include "platform/input.h"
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

void GuyScript::face(const char* which) { movement::showFacing(anim.get(), which); }

void GuyScript::MovementCheck() {
    // Exact comparisons: any change counts, and horizontal change wins.
    const Vec2 p = transform().position().xy();
    // A step from (0, 0) to (1, 5) therefore faces right, not up.
    if (p.x > oldPos.x)
        face("right");
    else if (p.x < oldPos.x)
        face("left");
    else if (p.y > oldPos.y)
        face("up");
    else if (p.y < oldPos.y)
        face("down");
    else
        face(nullptr);
    oldPos = p;
}

void GuyScript::DragCheck() {
    Input& in = input();
    // The press point stays fixed while the pointer is held, so the drag is measured from there,
    // not from the last frame.
    if (in.pointerDown()) MousePos1 = in.pointerPosition();
    if (!in.pointerHeld()) return;
    MousePos2 = in.pointerPosition();
    deltaX = MousePos2.x - MousePos1.x;
    deltaY = MousePos2.y - MousePos1.y;
    if (const char* way = movement::dragFacing({deltaX, deltaY})) face(way);
}

}  // namespace zubo

using zubo::GuyScript;
ZUBO_COMPONENT(GuyScript)
