/*
 * Walks a component round a closed list of places as a coroutine. Each frame moves it one step
 * with moveTowards; on arrival it waits out the stop in real time and goes on to the next place.
 * The references it takes must outlive the walk, as it reads them again after suspending.
 */
#include "actors/walker_step.h"

#include <string>

#include "actors/actor_support.h"
#include "platform/engine.h"

namespace zubo::actors {

namespace {
// Playing a state restarts it: the walk is asked for every frame, so only a
// change of state is played.
void show(const WalkLooks& looks, const char* state) {
    if (!looks.anim) return;
    const Ref<AnimationPlayer>& anim = *looks.anim;
    if (anim && !anim->isPlaying(state)) anim->Play(state);
}
}  // namespace

Routine walkPlaces(Component& self, const std::vector<Ref<SceneObject>>& places,
                   const std::vector<float>& stopTime, const float& speed, WalkLooks looks) {
    size_t i = 0;
    if (places.empty()) co_return;
    for (;;) {
        if (!places[i]) {
            reportMissing(self, "place " + std::to_string(i));
            co_return;
        }
        const Vec2 place = places[i]->transform().position().xy();
        const Vec2 p = self.transform().position().xy();
        // moveTowards returns the place itself on the last step, so the distance can come to
        // exactly 0.
        if (distance(p, place) > 0) {
            show(looks, looks.walk);
            const Vec2 next = moveTowards(p, place, speed * self.time().deltaTime);
            self.transform().setPosition({next.x, next.y, 0});
            co_await nextFrame();
            continue;
        }
        const float stop = i < stopTime.size() ? stopTime[i] : 0;
        if (stop > 1) show(looks, looks.idle);
        co_await waitRealSeconds(stop);
        show(looks, looks.walk);
        // With three places i goes 0, 1, 2, 0.
        i = i + 1 >= places.size() ? 0 : i + 1;
    }
}

}  // namespace zubo::actors
