// A label's words for a touch screen. The label's own text names the arrow
// keys as well (a window, a browser with a keyboard); where the player plays
// by touch, this text takes its place as the scene loads.
#pragma once

#include <string>

#include "platform/object.h"

namespace zubo {

class TouchText : public Component {
public:
    std::string text;

    void awake() override;
};

}  // namespace zubo
