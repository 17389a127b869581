#include "actors/spider_script.h"

#include "actors/actor_support.h"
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
    MovementCheck();
}

void SpiderScript::lateUpdate() { MovementCheck(); }

void SpiderScript::MovementCheck() { actors::faceWalkingDirection(transform(), oldPos); }

Routine SpiderScript::MoveLadyBug() {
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
            const Vec2 next = actors::moveTowards(p, place, speed * time().deltaTime);
            transform().setPosition({next.x, next.y, 0});
            co_await nextFrame();
            continue;
        }
        const float stop = i < stopTime.size() ? stopTime[i] : 0;
        co_await waitRealSeconds(stop);
        i = i + 1 >= Places.size() ? 0 : i + 1;
    }
}

}  // namespace zubo

using zubo::SpiderScript;
ZUBO_COMPONENT(SpiderScript,
               reg.field("Places", &SpiderScript::Places);
               reg.field("stopTime", &SpiderScript::stopTime);
               reg.field("speed", &SpiderScript::speed))
