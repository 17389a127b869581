// The result pop-up's confetti, called by events of its animation.
#pragma once

#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class ConfettiScript : public Component {
public:
    std::vector<Ref<ParticleEffect>> confetti;  // content: at least three

    void PlayParticleConfetti() { playEffect(0); }
    void PlaySecondParticleConfetti() { playEffect(1); }
    void PlayThirdParticleConfetti() { playEffect(2); }

private:
    void playEffect(size_t index);
};

}  // namespace zubo
