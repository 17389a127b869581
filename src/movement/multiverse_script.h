// A world switch: each "Player" entry swaps which of two layouts is present
// and spreads the halves of each listed gate to its open or closed width.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class MultiverseScript : public Component {
public:
    Ref<SceneObject> firstWorld;            // content
    Ref<SceneObject> secondWorld;           // content
    std::vector<Ref<SceneObject>> Buttons;  // content: gates tagged "open" or "close"

    void onTriggerEnter(Collider& other) override;
};

}  // namespace zubo
