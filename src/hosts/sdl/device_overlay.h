// The desktop's stand-ins for a phone's own screens: the simulated ad on
// screen, the consent form and the rating dialog, in the game's language. They are ticked with real
// time every frame, drawn over the game and take the pointer while shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/sdl/draw.h"
#include "platform/ad_simulator.h"
#include "platform/consent_simulator.h"
#include "platform/review_simulator.h"

namespace zubo::sdl {

class DeviceOverlay {
public:
    DeviceOverlay(const std::string& consentFile, Log& log);

    // Provides the simulators; a host's own services given later replace them.
    void provide(Services& services);
    void advance(Services& services, double realSeconds);
    bool showing() const;  // something is on screen: the pointer goes to it
    void draw(SceneDrawer& drawer, SDL_Rect viewport);
    void tap(Vec2 design);  // design pixels, y up

    AdSimulator ads;
    ConsentSimulator consent;
    ReviewSimulator review;

private:
    struct Hit {
        float x, y, w, h;
        std::function<void()> action;
    };
    std::vector<Hit> layout();  // what is on screen now and what a tap on it does
    bool adsOurs_ = false, consentOurs_ = false, reviewOurs_ = false;
    bool persian_ = false;  // the game's language
};

}  // namespace zubo::sdl
