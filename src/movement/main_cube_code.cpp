/*
 * Turns swipes or key presses into pushes on a physics body. Each physics step first refreshes the
 * four side flags from the sensors, then tests whether the cube rests, and only then lets the
 * chosen control handler run; both handlers act through push(). Separately, the frame update turns
 * velocity into animation flags, and a routine started once plays the blink.
 */
#include "movement/main_cube_code.h"

#include <cmath>

#include "core/level_attempt.h"
#include "movement/colliding_check.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace zubo {

void MainCubeCode::start() {
    rb = get<Body>();
    anim = get<AnimationPlayer>();
    if (!rb) engine().services().log().error("MainCubeCode on \"" + object().name() + "\": no Body");
    startRoutine(BlinkAnimation());
}

bool MainCubeCode::atRest() const {
    // Without a body the cube never counts as resting, so neither control handler runs.
    if (!rb) return false;
    const Vec2 v = rb->velocity();
    // Each axis is tested alone and the bounds are exclusive: (0.4, 0.4) rests, (0.5, 0) does not.
    return -0.5f < v.x && v.x < 0.5f && -0.5f < v.y && v.y < 0.5f;
}

void MainCubeCode::push(Vec2 f) {
    attempt::notePlayed(*this);
    if (rb) rb->addForce(f, ForceMode::Force);
}

void MainCubeCode::fixedUpdate() {
    // Children 0..3: top, bottom, left, right sensors.
    bool* sides[] = {&up, &down, &left, &right};
    // A missing child or a child without CollidingCheck reads as not touching, which leaves that
    // side open.
    for (int i = 0; i < 4; ++i) {
        CollidingCheck* c = i < transform().childCount() ? transform().child(i)->object().get<CollidingCheck>() : nullptr;
        *sides[i] = c && c->isColliding;
    }
    const bool rest = atRest();
    Input& in = input();
    switch (controlType) {
        case ControlType::Touch:
            // Edges as this step sees them: each press or release once, whatever the frame rate.
            if (in.fixedPointerDown()) MousePos1 = in.pointerPosition();
            // The deltas outlive the step, so the release can use the last ones measured while the
            // pointer was held.
            if (in.pointerHeld()) {
                MousePos2 = in.pointerPosition();
                deltaX = MousePos2.x - MousePos1.x;
                deltaY = MousePos2.y - MousePos1.y;
            }
            // A release while the cube still moves is dropped, not kept for later.
            if (in.fixedPointerUp() && rest) TouchControl();
            break;
        case ControlType::Keyboard:
            if (rest) KeyboardControl();
            break;
    }
}

void MainCubeCode::TouchControl() {
    const float ax = std::abs(deltaX), ay = std::abs(deltaY);
    // The longer axis decides: (30, -50) pushes down if that side is free. Equal lengths,
    // including a tap with no travel, push nowhere.
    if (ax > ay) {
        if (deltaX > 0 && !right) push({force, 0});
        else if (deltaX < 0 && !left) push({-force, 0});
    } else if (ay > ax) {
        if (deltaY > 0 && !up) push({0, force});
        else if (deltaY < 0 && !down) push({0, -force});
    }
}

void MainCubeCode::KeyboardControl() {
    Input& in = input();
    // The tests are independent, so W and D in the same step add both pushes.
    if (in.fixedKeyDown(Key::W) && !up) push({0, force});
    if (in.fixedKeyDown(Key::A) && !left) push({-force, 0});
    if (in.fixedKeyDown(Key::D) && !right) push({force, 0});
    if (in.fixedKeyDown(Key::S) && !down) push({0, -force});
}

void MainCubeCode::update() { AnimationController(); }

void MainCubeCode::AnimationController() {
    if (!rb || !anim) return;
    // Halves go to the even neighbour, so |v| <= 0.5 counts as still.
    const Vec2 v = rb->velocity();
    const float x = std::nearbyint(v.x), y = std::nearbyint(v.y);
    const char* on = nullptr;
    // Horizontal wins over vertical: a rounded velocity of (1, 3) shows "right".
    if (x > 0) on = "right";
    else if (x < 0) on = "left";
    else if (y > 0) on = "up";
    else if (y < 0) on = "down";
    // All four flags are written, so at most one is true and standing still clears them. The
    // std::string makes this compare text, not pointers.
    for (const char* p : {"right", "left", "up", "down"}) anim->SetBool(p, on && std::string(p) == on);
}

Routine MainCubeCode::BlinkAnimation() {
    for (;;) {
        // Waiting first means no blink at the start; each round draws a new delay.
        co_await waitSeconds(float(engine().services().random().range(3, 9)));
        if (anim) anim->Play("Blink");
    }
}

}  // namespace zubo

using zubo::MainCubeCode;

ZUBO_COMPONENT(MainCubeCode,
               reg.field("controlType", &MainCubeCode::controlType).range(0, 1);
               reg.field("force", &MainCubeCode::force).range(0, 1000000))
