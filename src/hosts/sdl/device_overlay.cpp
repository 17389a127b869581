#include "hosts/sdl/device_overlay.h"

#include <cmath>

namespace zubo::sdl {

DeviceOverlay::DeviceOverlay(const std::string& consentFile, Log& log) : consent(consentFile, log) {}

void DeviceOverlay::provide(Services& services) {
    services.provide<Advertising>(ads);
    services.provide<Consent>(consent);
    services.provide<ReviewService>(review);
}

void DeviceOverlay::advance(Services& services, double realSeconds) {
    // Only what is still ours is ticked and shown.
    adsOurs_ = services.get<Advertising>() == &ads;
    consentOurs_ = services.get<Consent>() == &consent;
    reviewOurs_ = services.get<ReviewService>() == &review;
    if (adsOurs_) ads.advance(realSeconds);
    if (consentOurs_) consent.advance(realSeconds);
    if (reviewOurs_) review.advance(realSeconds);
}

bool DeviceOverlay::showing() const {
    return (adsOurs_ && ads.showing()) || (consentOurs_ && consent.formShowing() != ConsentSimulator::Form::None) ||
           (reviewOurs_ && review.dialogShowing());
}

std::vector<DeviceOverlay::Hit> DeviceOverlay::layout() {
    std::vector<Hit> hits;
    if (adsOurs_ && ads.showing()) {
        hits.push_back({980, 1820, 120, 120, [this] { ads.closeAd(); }});
        hits.push_back({540, 960, 1080, 1920, [this] { ads.clickAd(); }});
    } else if (consentOurs_ && consent.formShowing() != ConsentSimulator::Form::None) {
        hits.push_back({540, 900, 760, 130, [this] { consent.answer(true); }});
        hits.push_back({540, 740, 760, 130, [this] { consent.answer(false); }});
    } else if (reviewOurs_ && review.dialogShowing()) {
        for (int s = 1; s <= 5; ++s) hits.push_back({float(300 + (s - 1) * 120), 920, 110, 110, [this, s] { review.rate(s); }});
        hits.push_back({540, 740, 400, 110, [this] { review.dismiss(); }});
    }
    return hits;
}

void DeviceOverlay::tap(Vec2 p) {
    for (auto& h : layout())
        if (std::abs(p.x - h.x) <= h.w / 2 && std::abs(p.y - h.y) <= h.h / 2) {
            h.action();
            return;
        }
}

void DeviceOverlay::draw(SceneDrawer& d, SDL_Rect vp) {
    const SDL_Color white{255, 255, 255, 255}, ink{29, 53, 87, 255}, shade{0, 0, 0, 170};
    if (adsOurs_ && ads.showing()) {
        const AdSimulator::Showing& s = *ads.showing();
        d.box(vp, 540, 960, 1080, 1920, {40, 44, 80, 255}, 0);
        d.line(vp, "Advertisement", 540, 1300, 90, white);
        d.line(vp, "(a stand-in for a real ad)", 540, 1180, 44, {200, 200, 220, 255});
        if (s.rewarded) {
            int left = int(std::ceil(s.rewardSeconds - s.secondsShown));
            d.line(vp, s.rewardEarned ? "Reward earned - close the ad" : "Reward in " + std::to_string(left) + " s", 540,
                   900, 56, {255, 209, 102, 255});
        }
        d.box(vp, 980, 1820, 100, 100, {255, 255, 255, 230}, 0.5f);
        d.line(vp, "X", 980, 1820, 60, ink);
    } else if (consentOurs_ && consent.formShowing() != ConsentSimulator::Form::None) {
        d.box(vp, 540, 960, 1080, 1920, shade, 0);
        d.box(vp, 540, 960, 900, 800, white, 0.08f);
        bool first = consent.formShowing() == ConsentSimulator::Form::Consent;
        d.line(vp, first ? "Your privacy" : "Privacy options", 540, 1250, 70, ink);
        d.line(vp, "Zubo shows ads. May they be chosen", 540, 1130, 42, ink);
        d.line(vp, "for you from how you use the game?", 540, 1075, 42, ink);
        d.box(vp, 540, 900, 760, 130, {6, 214, 160, 255}, 0.45f);
        d.line(vp, "Yes, personalised ads", 540, 900, 48, white);
        d.box(vp, 540, 740, 760, 130, {142, 202, 230, 255}, 0.45f);
        d.line(vp, "No, general ads only", 540, 740, 48, ink);
    } else if (reviewOurs_ && review.dialogShowing()) {
        d.box(vp, 540, 960, 1080, 1920, shade, 0);
        d.box(vp, 540, 960, 860, 600, white, 0.08f);
        d.line(vp, "Enjoying Zubo?", 540, 1150, 70, ink);
        d.line(vp, "Tap a star to rate it", 540, 1060, 44, ink);
        for (int s = 1; s <= 5; ++s) d.box(vp, float(300 + (s - 1) * 120), 920, 100, 100, {255, 209, 102, 255}, 0.5f);
        d.line(vp, "Not now", 540, 740, 48, {33, 158, 188, 255});
    }
}

}  // namespace zubo::sdl
