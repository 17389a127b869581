/*
 * Destroys a bullet that enters its trigger, with a sound if sound is on and an effect if one is
 * set; objects with other tags pass without effect.
 */
#include "actors/empty_block.h"

#include "actors/actor_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void EmptyBlock::start() { sound = get<AudioPlayer>(); }

void EmptyBlock::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("bullet")) return;
    if (actors::soundOn() && sound) sound->Play();
    engine().destroy(other.object());
    if (Particle) Particle->Play();
}

}  // namespace zubo

using zubo::EmptyBlock;
ZUBO_COMPONENT(EmptyBlock, reg.field("Particle", &EmptyBlock::Particle))
