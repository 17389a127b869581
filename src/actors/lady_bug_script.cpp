#include "actors/lady_bug_script.h"

#include "actors/actor_support.h"
#include "actors/walker_step.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

namespace {
// Playing a state restarts it: the walk is asked for every frame, so only a
// change of state is played.
void show(const Ref<AnimationPlayer>& anim, const char* state) {
    if (anim && !anim->isPlaying(state)) anim->Play(state);
}
}  // namespace

void LadyBugScript::findAnimator() { anim = get<AnimationPlayer>(); }

void LadyBugScript::onEnable() {
    // The walk's first step runs now, before start(): it needs the player already.
    if (!anim) findAnimator();
    startRoutine(MoveLadyBug());
}

void LadyBugScript::start() {
    oldPos = transform().position().xy();
    MovementCheck();
    findAnimator();
}

void LadyBugScript::lateUpdate() { MovementCheck(); }

void LadyBugScript::MovementCheck() { actors::faceWalkingDirection(transform(), oldPos); }

Routine LadyBugScript::MoveLadyBug() {
    size_t i = 0;
    if (Places.empty()) co_return;
    for (;;) {
        if (!Places[i]) {
            actors::reportMissing(*this, "place " + std::to_string(i));
            co_return;
        }
        const Vec2 place = Places[i]->transform().position().xy();
        const Vec2 p = transform().position().xy();
        if (distance(p, place) > 0) {
            show(anim, "LadyBug Walk");
            const Vec2 next = actors::moveTowards(p, place, speed * time().deltaTime);
            transform().setPosition({next.x, next.y, 0});
            co_await nextFrame();
            continue;
        }
        const float stop = i < stopTime.size() ? stopTime[i] : 0;
        if (stop > 1) show(anim, "LadyBug Idle");
        co_await waitRealSeconds(stop);
        show(anim, "LadyBug Walk");
        i = i + 1 >= Places.size() ? 0 : i + 1;
    }
}

}  // namespace zubo

using zubo::LadyBugScript;
ZUBO_COMPONENT(LadyBugScript,
               reg.field("Places", &LadyBugScript::Places);
               reg.field("stopTime", &LadyBugScript::stopTime);
               reg.field("speed", &LadyBugScript::speed))
