// The moving boss's death: an explosion, its parts vanishing one per frame,
// then the victory pop-up.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class DeadBoss : public Component {
public:
    std::vector<Ref<SceneObject>> toBeDestroyed;  // content
    Ref<AnimationPlayer> anim;                    // content: the pop-up
    Ref<ParticleEffect> PS;                       // content

    Routine StartDestroy();
    // Starts the death sequence (animation events, buttons).
    void DestroyBoss();

    bool started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace zubo
