// A deadly object: a character ("Player" or "guys") that touches it is
// removed and leaves an effect, and the deadly object goes too. The effect
// (an impact) decides what follows.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class DeathScript : public Component {
public:
    Ref<SceneObject> particleGameobject;  // content: the effect template

    void onTriggerEnter(Collider& other) override;
};

}  // namespace zubo
