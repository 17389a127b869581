// What the grid and the ray ice blocks share: which way a player must be
// moving to break one, how a contact is answered, and how it breaks.
#pragma once

#include <functional>

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo::actors {

enum class IceDirection { left = 0, right = 1, up = 2, down = 3 };

// A "Player" moving in the block's direction breaks it (through `breakIce`);
// a "bullet" is stopped there with the particle effect.
void answerIceContact(Component& ice, Collider& other, IceDirection direction,
                      const Ref<ParticleEffect>& particle, const std::function<void()>& breakIce);

// The break's show: the particle, "Ice Ex", the sound when it is on, and the
// block (the parent, else the ice itself) gone half a second later.
void showIceBreak(Component& ice, const Ref<ParticleEffect>& particle, const Ref<AnimationPlayer>& iceEx,
                  AudioPlayer* sound);

}  // namespace zubo::actors
