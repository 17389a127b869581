// The desktop's own advertising, consent and review services for runs without
// a window (the headless run, the content check): provided to an engine and
// ticked once per frame with real time, as the window does.
#pragma once

#include <string>

#include "platform/ad_simulator.h"
#include "platform/consent_simulator.h"
#include "platform/engine.h"
#include "platform/review_simulator.h"

namespace zubo::tools {

class DeviceSimulators {
public:
    // `consentFile` empty: the player's answer lives in memory only.
    DeviceSimulators(const std::string& consentFile, Log& log);
    void provide(Services& services);
    void advance(double realSeconds);

    AdSimulator ads;
    ConsentSimulator consent;
    ReviewSimulator review;
};

}  // namespace zubo::tools
