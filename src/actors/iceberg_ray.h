// An ice block of the ray levels: breaks when a player runs into it in its
// direction, and stops bullets.
#pragma once

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class IcebergRay : public Component {
public:
    enum class Direction { left = 0, right = 1, up = 2, down = 3 };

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
