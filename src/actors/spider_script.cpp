/*
 * Starts the walk along the places at each enable, and in lateUpdate turns the spider by comparing
 * its position with oldPos.
 */
#include "actors/spider_script.h"

#include "actors/walker_step.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

void SpiderScript::onEnable() {
    startRoutine(MoveLadyBug());
    engine().services().log().info("hello");
}

void SpiderScript::start() {
    oldPos = transform().position().xy();
    // oldPos was set just above, so this check finds no change and keeps the placed rotation.
    MovementCheck();
}

void SpiderScript::lateUpdate() { MovementCheck(); }

void SpiderScript::MovementCheck() { actors::faceWalkingDirection(transform(), oldPos); }

// Without the looks argument the walk gets a null animation player and shows no states.
Routine SpiderScript::MoveLadyBug() { return actors::walkPlaces(*this, Places, stopTime, speed); }

}  // namespace zubo

using zubo::SpiderScript;
ZUBO_COMPONENT(SpiderScript,
               reg.field("Places", &SpiderScript::Places);
               reg.field("stopTime", &SpiderScript::stopTime);
               reg.field("speed", &SpiderScript::speed).range(0, 10000))
