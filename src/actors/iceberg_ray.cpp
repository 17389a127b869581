#include "actors/iceberg_ray.h"

#include <string>

#include "actors/actor_support.h"
#include "movement/animation_controller.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

namespace {
const char* statusFor(IcebergRay::Direction d) {
    switch (d) {
        case IcebergRay::Direction::left: return "goingLeft";
        case IcebergRay::Direction::right: return "goingRight";
        case IcebergRay::Direction::up: return "goingUp";
        case IcebergRay::Direction::down: return "goingDown";
    }
    return "";
}
}  // namespace

void IcebergRay::start() {
    IceEx = object().getInParent<AnimationPlayer>();
    sound = object().getInParent<AudioPlayer>();
}

void IcebergRay::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("Player")) {
        if (auto* mover = o.get<movement::AnimationController>()) {
            if (mover->status == statusFor(direction)) IcebergAction();
        } else {
            actors::reportMissing(*this, "the AnimationController of \"" + o.name() + "\"");
        }
    }
    if (o.compareTag("bullet")) {
        engine().destroy(o);
        if (particle) particle->Play();
    }
}

void IcebergRay::IcebergAction() {
    if (particle) particle->Play();
    if (IceEx) IceEx->Play("Ice Ex");
    if (Transform* block = transform().parent())
        engine().destroy(block->object(), 0.5f);
    else
        engine().destroy(object(), 0.5f);
    if (actors::soundOn() && sound) sound->Play();
}

}  // namespace zubo

using zubo::IcebergRay;
ZUBO_COMPONENT(IcebergRay,
               reg.field("direction", &IcebergRay::direction);
               reg.field("particle", &IcebergRay::particle);
               reg.op("IcebergAction", &IcebergRay::IcebergAction))
