// A swipe as a script plays it: press at the screen centre, one held frame
// 300 px away in the named direction, release; one frame each.
#pragma once

#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/view.h"

namespace zubo {

// False for a name other than "right", "left", "up" or "down".
bool swipeFromCentre(HeadlessHost& host, PointerButtons& pointer, const std::string& direction);

}  // namespace zubo
