// The level's room for a banner ad along the bottom of the screen. Where the
// device's ad service shows no banner (the desktop, the browser) the room is
// given back as the scene loads: the stand-in is not drawn, what stands on it
// comes down by its height and the camera's board takes the space.
#pragma once

#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class BannerSpace : public Component {
public:
    float band = 80;                        // design pixels the banner takes from the bottom
    Ref<Camera> camera;                     // its board keeps clear of the banner (fitBottom)
    std::vector<Ref<SceneObject>> onTop;    // objects standing just above the banner

    void awake() override;
};

}  // namespace zubo
