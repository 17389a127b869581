#include "movement/escalater.h"

#include "movement/characters.h"
#include "movement/sound_on.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/registry.h"

namespace zubo {

void Escalater::start() { anim = object().getInParent<AnimationPlayer>(); }

void Escalater::onTriggerEnter(Collider& other) {
    if (!isCharacter(other.object())) return;
    Player = nullptr;
    // A push still due from an earlier stay would carry the newcomer before
    // its own `Delay` is over: the wait starts again when it comes to rest.
    cancelPush();
}

// One push at a time, and only for a character at rest: a character that
// comes to rest here is carried on once, `Delay` seconds later.
void Escalater::onTriggerStay(Collider& other) {
    if (!isCharacter(other.object())) return;
    RayPoweredMove* mover = other.object().getInParent<RayPoweredMove>();
    if (!mover) return;
    Player = mover;
    if (!pending_ && !mover->isMoving) {
        pending_ = true;
        wait_ = startRoutine(Wait());
    }
}

void Escalater::onTriggerExit(Collider& other) {
    if (Player && &Player->object() == &other.object()) Player = nullptr;
}

// Deactivated with its layout, the wait is gone with it: without this the
// escalator would never carry anyone again once its layout came back.
void Escalater::onDisable() {
    cancelPush();
    Player = nullptr;
}

void Escalater::cancelPush() {
    if (pending_ && wait_) stopRoutine(wait_);
    pending_ = false;
    wait_ = 0;
}

Routine Escalater::Wait() {
    // Counted in physics steps from the step the character came to rest in,
    // so the push, and the rays it casts, fall on the same step every time.
    co_await waitStepSeconds(Delay);
    pending_ = false;
    wait_ = 0;
    Move();
}

void Escalater::Move() {
    if (anim) anim->Play("Escalator");
    if (soundOn())
        if (AudioPlayer* a = object().getInParent<AudioPlayer>()) a->Play();
    RayPoweredMove* p = Player.get();
    // A character already on its way (swiped off meanwhile) is left to finish.
    if (!p || p->isMoving) return;
    switch (direction) {
        case Direction::left:
            p->LeftRay();
            p->Caster(p->Left);
            break;
        case Direction::right:
            p->RightRay();
            p->Caster(p->Right);
            break;
        case Direction::up:
            p->UpRay();
            p->Caster(p->Up);
            break;
        case Direction::down:
            p->DownRay();
            p->Caster(p->Down);
            break;
    }
}

}  // namespace zubo

using zubo::Escalater;

ZUBO_COMPONENT(Escalater,
               reg.field("direction", &Escalater::direction).range(0, 3);
               reg.field("Delay", &Escalater::Delay).range(0, 86400);
               reg.op("Move", &Escalater::Move))
