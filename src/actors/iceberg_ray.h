// An ice block of the ray levels: breaks when a player runs into it in its
// direction, and stops bullets.
#pragma once

#include "actors/ice_block.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class IcebergRay : public Component {
public:
    using Direction = actors::IceDirection;

    Direction direction = Direction::left;  // content
    Ref<ParticleEffect> particle;           // content

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void IcebergAction();

private:
    Ref<AnimationPlayer> IceEx;
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
