/*
 * Turns the change of position between physics steps into a facing and the `status` string, and
 * lets a held pointer turn the character too. Each step checks movement first and the drag second,
 * so a drag's facing replaces the one just set, while `status` follows movement alone. Blinking
 * runs apart from both, in an endless routine begun in `start`.
 */
#include "movement/animation_controller.h"

#include <algorithm>

#include "movement/facing.h"
#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace zubo::movement {

void AnimationController::start() {
    anim = get<AnimationPlayer>();
    sound = get<AudioPlayer>();
    // Seeds the comparison, so the first physics step does not take the starting position for a
    // move.
    oldPos = transform().position().xy();
    status = "standing";
    startRoutine(BlinkAnimation());
}

void AnimationController::fixedUpdate() {
    MovementCheck();
    DragFacing();
}

void AnimationController::face(const char* which) { showFacing(anim.get(), which); }

void AnimationController::MovementCheck() {
    // Exact comparisons: any change counts, and horizontal change wins.
    const Vec2 p = transform().position().xy();
    if (p.x > oldPos.x) {
        face("right");
        status = "goingRight";
    } else if (p.x < oldPos.x) {
        face("left");
        status = "goingLeft";
    } else if (p.y > oldPos.y) {
        face("up");
        status = "goingUp";
    } else if (p.y < oldPos.y) {
        face("down");
        status = "goingDown";
    }
    if (p.x == oldPos.x && p.y == oldPos.y) {
        face(nullptr);
        status = "standing";
    }
    oldPos = p;
}

void AnimationController::DragFacing() {
    Input& in = input();
    if (in.fixedPointerDown()) MousePos1 = in.pointerPosition();
    if (in.pointerHeld()) {
        MousePos2 = in.pointerPosition();
        deltaX = MousePos2.x - MousePos1.x;
        deltaY = MousePos2.y - MousePos1.y;
        // A drag of (3, -5) gives "down". A tie, such as a press that has not moved yet, gives
        // null and leaves the facing from `MovementCheck`.
        if (const char* way = dragFacing({deltaX, deltaY})) face(way);
    }
    if (in.fixedPointerUp() && soundOn() && sound) sound->Play();
}

Routine AnimationController::BlinkAnimation() {
    for (;;) {
        // Sorted because content may set the two the wrong way round: 6 and 1 still wait between 1
        // and 6 seconds.
        const float lo = std::min(minBlink, maxBlink), hi = std::max(minBlink, maxBlink);
        co_await waitSeconds(engine().services().random().range(lo, hi));
        // Only the characters the player moves blink; "guys" never do.
        if (anim && object().compareTag("Player")) anim->Play("Blink");
    }
}

}  // namespace zubo::movement

using zubo::movement::AnimationController;

ZUBO_COMPONENT_AS(AnimationController, AnimationController, "AnimationController",
                  reg.field("minBlink", &AnimationController::minBlink).range(0, 86400);
                  reg.field("maxBlink", &AnimationController::maxBlink).range(0, 86400))
