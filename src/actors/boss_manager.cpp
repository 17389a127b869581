/*
 * Moves a boss body around a loop of places and opens its eyes at the long stops. Entry i of time
 * belongs to child i of this object, and BossMove walks both together, easing the body along each
 * leg. setEyes switches the Spike components and their animations as a rest begins and ends.
 */
#include "actors/boss_manager.h"

#include <algorithm>
#include <cmath>

#include "actors/actor_support.h"
#include "actors/spike.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void BossManager::start() { startRoutine(BossMove()); }

// The three lists are matched by index and eyes sets the count; spike and eye may be shorter, and
// entries beyond eyes are ignored.
void BossManager::setEyes(bool open) {
    for (size_t k = 0; k < eyes.size(); ++k) {
        if (Spike* s = eyes[k] ? eyes[k]->get<Spike>() : nullptr) {
            s->eye = open;
            s->spike = !open;
        } else {
            actors::reportMissing(*this, "the Spike of eyes " + std::to_string(k));
        }
        if (k < eye.size() && eye[k]) eye[k]->Play(open ? "Damage_Eye_Open" : "Damage_Eye_Close");
        if (k < spike.size() && spike[k]) spike[k]->Play(open ? "Spike_Close" : "Spike_Open");
    }
}

Routine BossManager::BossMove() {
    size_t i = 0;
    // Legs finished without a frame passing: a route whose every place is
    // already reached and has no stop would otherwise spin within one frame.
    size_t legsThisFrame = 0;
    while (i < time.size()) {
        if (!Boss) {
            actors::reportMissing(*this, "Boss");
            co_return;
        }
        // Each entry of time needs its own child; the route stops for good at the first one
        // lacking it.
        if (int(i) >= transform().childCount()) {
            actors::reportMissing(*this, "place " + std::to_string(i) + " (child object)");
            co_return;
        }
        Transform& body = Boss->transform();
        const Transform& place = *transform().child(int(i));
        const Vec3 from = body.position();
        const Vec3 to0 = place.position();
        const float dx = std::trunc(from.x) - std::trunc(to0.x);
        const float dy = std::trunc(from.y) - std::trunc(to0.y);
        // The leg's length is counted between truncated coordinates: from (0.5, 0) to (3.9, 4.2)
        // gives 3 and 4, so 5. At moveSpeed 2 that leg takes 2.5 seconds.
        const float moveTime = Vec2{dx, dy}.length();
        float elapsedTime = 0;
        while (distance(body.position().xy(), place.position().xy()) > 0) {
            const Vec3 to = place.position();
            if (moveTime <= 0) {
                // Only inside the same whole units: no fraction to ease by, so land.
                body.setPosition(to);
                break;
            }
            // From the leg's start, so a pause holds the boss and the frame
            // rate does not change its speed.
            elapsedTime = std::min(elapsedTime + Component::time().deltaTime * moveSpeed, moveTime);
            const float f = clamp01(elapsedTime / moveTime);
            // Eases in and out: a quarter of the way through the leg, s is about 0.16. At 1 the
            // body is set exactly on the place, since a rounding remainder would keep the distance
            // above zero.
            const float s = clamp01(3 * f * f - 2 * f * f * f);
            body.setPosition(s >= 1 ? to : from + (to - from) * s);
            legsThisFrame = 0;
            co_await nextFrame();
        }
        // A stop of 2 seconds or less is not waited out; the boss goes straight on.
        if (time[i] > 2) {
            setEyes(true);
            Boss->setLayer(kRestingLayer);
            co_await waitSeconds(time[i]);
            legsThisFrame = 0;
            setEyes(false);
            if (Boss) Boss->setLayer(0);
        }
        i = i + 1 >= time.size() ? 0 : i + 1;
        if (++legsThisFrame >= time.size()) {
            legsThisFrame = 0;
            co_await nextFrame();
        }
    }
}

}  // namespace zubo

using zubo::BossManager;
ZUBO_COMPONENT(BossManager,
               reg.field("Boss", &BossManager::Boss);
               reg.field("moveSpeed", &BossManager::moveSpeed).range(0, 10000);
               reg.field("time", &BossManager::time);
               reg.field("eyes", &BossManager::eyes);
               reg.field("spike", &BossManager::spike);
               reg.field("eye", &BossManager::eye))
