/*
 * Breaks the block through the shared contact and break helpers and holds no grid cell; the
 * animation and sound players are looked up once, at start.
 */
#include "actors/iceberg_ray.h"

#include "actors/actor_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void IcebergRay::start() {
    IceEx = object().getInParent<AnimationPlayer>();
    sound = object().getInParent<AudioPlayer>();
}

void IcebergRay::onTriggerEnter(Collider& other) {
    actors::answerIceContact(*this, other, direction, particle, [this] { IcebergAction(); });
}

// No earlier break is remembered here, so each call asks for the show again.
void IcebergRay::IcebergAction() { actors::showIceBreak(*this, particle, IceEx, sound.get()); }

}  // namespace zubo

using zubo::IcebergRay;
ZUBO_COMPONENT(IcebergRay,
               reg.field("direction", &IcebergRay::direction).range(0, 3);
               reg.field("particle", &IcebergRay::particle);
               reg.op("IcebergAction", &IcebergRay::IcebergAction))
