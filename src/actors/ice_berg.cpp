#include "actors/ice_berg.h"

#include <string>

#include "actors/actor_support.h"
#include "movement/animation_controller.h"
#include "movement/grid_manager.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

namespace {
const char* statusFor(IceBerg::Direction d) {
    switch (d) {
        case IceBerg::Direction::left: return "goingLeft";
        case IceBerg::Direction::right: return "goingRight";
        case IceBerg::Direction::up: return "goingUp";
        case IceBerg::Direction::down: return "goingDown";
    }
    return "";
}
}  // namespace

void IceBerg::start() {
    const Transform* block = transform().parent();
    if (!block) {
        actors::reportMissing(*this, "the ice block (parent object)");
        block = &transform();
    }
    const Vec3 p = block->position();
    IcePos = {int32_t(p.x), int32_t(p.y)};
    Grid::GridManager::Fill(IcePos);
    IceEx = object().getInParent<AnimationPlayer>();
}

void IceBerg::onTriggerEnter(Collider& other) {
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

void IceBerg::IcebergAction() {
    if (particle) particle->Play();
    if (IceEx) IceEx->Play("Ice Ex");
    // The cell is freed once: by a second contact a character may have moved into it.
    if (!broken_) Grid::GridManager::Unfill(IcePos);
    broken_ = true;
    if (Transform* block = transform().parent())
        engine().destroy(block->object(), 0.5f);
    else
        engine().destroy(object(), 0.5f);
    if (actors::soundOn())
        if (auto* s = object().getInParent<AudioPlayer>()) s->Play();
}

}  // namespace zubo

using zubo::IceBerg;
ZUBO_COMPONENT(IceBerg,
               reg.field("direction", &IceBerg::direction);
               reg.field("particle", &IceBerg::particle);
               reg.op("IcebergAction", &IceBerg::IcebergAction))
