/*
 * Starts the walk as a routine whenever the ladybug is enabled, while lateUpdate turns it by
 * comparing its position with oldPos.
 */
#include "actors/lady_bug_script.h"

#include "actors/walker_step.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void LadyBugScript::findAnimator() { anim = get<AnimationPlayer>(); }

void LadyBugScript::onEnable() {
    // The walk's first step runs now, before start(): it needs the player already.
    if (!anim) findAnimator();
    startRoutine(MoveLadyBug());
}

void LadyBugScript::start() {
    // Stored before the first check, which therefore sees no change and keeps the placed rotation.
    oldPos = transform().position().xy();
    MovementCheck();
    findAnimator();
}

void LadyBugScript::lateUpdate() { MovementCheck(); }

void LadyBugScript::MovementCheck() { actors::faceWalkingDirection(transform(), oldPos); }

Routine LadyBugScript::MoveLadyBug() {
    // The address of anim is passed, so the walk also sees the player that start() looks up later.
    return actors::walkPlaces(*this, Places, stopTime, speed, {&anim, "LadyBug Walk", "LadyBug Idle"});
}

}  // namespace zubo

using zubo::LadyBugScript;
ZUBO_COMPONENT(LadyBugScript,
               reg.field("Places", &LadyBugScript::Places);
               reg.field("stopTime", &LadyBugScript::stopTime);
               reg.field("speed", &LadyBugScript::speed).range(0, 10000))
