/*
 * Registers the three simulators this object owns under the service types an engine looks up, and
 * passes each step of real time to all three.
 */
#include "tools/device_simulators.h"

namespace zubo::tools {

DeviceSimulators::DeviceSimulators(const std::string& consentFile, Log& log) : consent(consentFile, log) {}

void DeviceSimulators::provide(Services& services) {
    services.provide<Advertising>(ads);
    services.provide<Consent>(consent);
    services.provide<ReviewService>(review);
}

void DeviceSimulators::advance(double realSeconds) {
    ads.advance(realSeconds);
    consent.advance(realSeconds);
    review.advance(realSeconds);
}

}  // namespace zubo::tools
