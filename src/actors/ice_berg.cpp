/*
 * Marks the block's grid cell as filled at start, and frees it when a contact or a direct call of
 * IcebergAction breaks the ice.
 */
#include "actors/ice_berg.h"

#include "actors/actor_support.h"
#include "movement/grid_manager.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void IceBerg::start() {
    const Transform* block = transform().parent();
    if (!block) {
        actors::reportMissing(*this, "the ice block (parent object)");
        block = &transform();
    }
    const Vec3 p = block->position();
    // The casts cut towards zero: a block at (2.5, -0.5) holds cell (2, 0). The cell is kept
    // because the later Unfill must name the same one.
    IcePos = {int32_t(p.x), int32_t(p.y)};
    Grid::GridManager::Fill(IcePos);
    IceEx = object().getInParent<AnimationPlayer>();
}

void IceBerg::onTriggerEnter(Collider& other) {
    actors::answerIceContact(*this, other, direction, particle, [this] { IcebergAction(); });
}

void IceBerg::IcebergAction() {
    // The cell is freed once: by a second contact a character may have moved into it.
    if (!broken_) Grid::GridManager::Unfill(IcePos);
    // The flag guards the cell alone; a repeated call still goes on to the show below.
    broken_ = true;
    actors::showIceBreak(*this, particle, IceEx, object().getInParent<AudioPlayer>());
}

}  // namespace zubo

using zubo::IceBerg;
ZUBO_COMPONENT(IceBerg,
               reg.field("direction", &IceBerg::direction).range(0, 3);
               reg.field("particle", &IceBerg::particle);
               reg.op("IcebergAction", &IceBerg::IcebergAction))
