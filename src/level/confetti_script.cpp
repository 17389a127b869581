/*
 * Plays one of the listed particle effects by position; the three registered ops pass the fixed
 * indexes 0, 1 and 2.
 */
#include "level/confetti_script.h"

#include <string>

#include "level/level_support.h"
#include "platform/registry.h"

namespace zubo {

// An index past the end and an unset entry are treated alike: with two effects listed, index 2 is
// reported and nothing plays.
void ConfettiScript::playEffect(size_t index) {
    if (index < confetti.size() && confetti[index])
        confetti[index]->Play();
    else
        level::reportMissing(*this, "confetti has no particle effect " + std::to_string(index));
}

}  // namespace zubo

using zubo::ConfettiScript;

ZUBO_COMPONENT(ConfettiScript, reg.field("confetti", &ConfettiScript::confetti);
               reg.op("PlayParticleConfetti", &ConfettiScript::PlayParticleConfetti);
               reg.op("PlaySecondParticleConfetti", &ConfettiScript::PlaySecondParticleConfetti);
               reg.op("PlayThirdParticleConfetti", &ConfettiScript::PlayThirdParticleConfetti))
