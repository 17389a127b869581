// An ice block of the grid levels: holds its cell while it stands, breaks
// when a player runs into it in its direction, and stops bullets.
#pragma once

#include "actors/ice_block.h"
#include "movement/vec2i.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class IceBerg : public Component {
public:
    using Direction = actors::IceDirection;

    Direction direction = Direction::left;  // content
    Ref<ParticleEffect> particle;           // content

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void IcebergAction();

    bool broken() const { return broken_; }

private:
    Vec2i IcePos;
    Ref<AnimationPlayer> IceEx;
    bool broken_ = false;
};

}  // namespace zubo
