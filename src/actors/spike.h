// An eye of the moving boss: deadly while its spikes are out, hurts the boss
// while open. The boss's health is one value for every eye.
#pragma once

#include <cstdint>

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class DeadBoss;

class Spike : public Component {
public:
    bool spike = true;   // out and deadly
    bool eye = false;    // open and can be hit
    Ref<AnimationPlayer> anim;    // content
    Ref<AnimationPlayer> Damage;  // content
    Ref<SceneObject> redEye;      // content
    inline static thread_local int32_t health = 4;  // hits the boss can still take
    Ref<TextLabel> fa;            // content
    Ref<TextLabel> en;            // content
    Ref<DeadBoss> db;             // content
    Ref<SceneObject> ps;          // content: effect template

    void start() override;
    void onTriggerEnter(Collider& other) override;

    bool mayBeHit() const { return hitPermit; }

private:
    Routine Timer();
    Routine Lose();

    bool hitPermit = true;
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
