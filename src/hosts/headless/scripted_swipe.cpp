/*
 * Plays a swipe through the hosts' shared pointer path in three frames; an unknown direction
 * returns before any input is sent or frame run.
 */
#include "hosts/headless/scripted_swipe.h"

namespace zubo {

bool swipeFromCentre(HeadlessHost& host, PointerButtons& pointer, const std::string& direction) {
    Vec2 d;
    if (direction == "right") d = {300, 0};
    else if (direction == "left") d = {-300, 0};
    else if (direction == "up") d = {0, 300};
    else if (direction == "down") d = {0, -300};
    else return false;
    Engine& e = host.engine();
    // The centre moves with the screen's shape, so it comes from the current view.
    const Vec2 centre = View::of(e).design / 2;
    pointer.press(e, centre);
    host.frame();
    pointer.move(e, centre + d);
    host.frame();
    pointer.release(e, centre + d);
    host.frame();
    return true;
}

}  // namespace zubo
