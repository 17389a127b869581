/*
 * Holds the contact and break behaviour shared by the ice blocks. A contact is sorted by tag, and
 * a player whose status fits the block's direction triggers the caller's breakIce, which lets a
 * block add its own work before calling showIceBreak().
 */
#include "actors/ice_block.h"

#include <string>

#include "actors/actor_support.h"
#include "movement/animation_controller.h"
#include "platform/engine.h"

namespace zubo::actors {

namespace {
// These strings are compared with the character's status, so they must match it exactly.
const char* statusFor(IceDirection d) {
    switch (d) {
        case IceDirection::left:
            return "goingLeft";
        case IceDirection::right:
            return "goingRight";
        case IceDirection::up:
            return "goingUp";
        case IceDirection::down:
            return "goingDown";
    }
    return "";
}
}  // namespace

void answerIceContact(Component& ice, Collider& other, IceDirection direction,
                      const Ref<ParticleEffect>& particle, const std::function<void()>& breakIce) {
    SceneObject& o = other.object();
    if (o.compareTag("Player")) {
        if (auto* mover = o.get<movement::AnimationController>()) {
            // A player moving any other way leaves the block standing, and nothing is reported.
            if (mover->status == statusFor(direction)) breakIce();
        } else {
            reportMissing(ice, "the AnimationController of \"" + o.name() + "\"");
        }
    }
    if (o.compareTag("bullet")) {
        ice.engine().destroy(o);
        if (particle) particle->Play();
    }
}

void showIceBreak(Component& ice, const Ref<ParticleEffect>& particle, const Ref<AnimationPlayer>& iceEx,
                  AudioPlayer* sound) {
    if (particle) particle->Play();
    if (iceEx) iceEx->Play("Ice Ex");
    // The parent goes as a whole, taking the ice with it; the delay leaves "Ice Ex" half a second
    // to show.
    if (Transform* block = ice.transform().parent())
        ice.engine().destroy(block->object(), 0.5f);
    else
        ice.engine().destroy(ice.object(), 0.5f);
    if (soundOn() && sound) sound->Play();
}

}  // namespace zubo::actors
