// A block that only swallows bullets.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class EmptyBlock : public Component {
public:
    Ref<ParticleEffect> Particle;  // content, may be absent

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
