/*
 * Lays simulated phone screens over the game: an ad, a consent form or a rating dialog, at most
 * one of them drawn at a time. A host calls provide() to register the simulators, then advance()
 * each frame, which works out which of them are still the registered services and stores that in
 * three flags. showing(), layout() and draw() read those flags, so their answers are as fresh as
 * the last advance(). layout() and draw() check ad, consent and review in the same order and place
 * things by the same reference coordinates, so a change to one has to be made in the other.
 */
#include "hosts/sdl/device_overlay.h"

#include <cmath>

#include "platform/numerals.h"
#include "platform/saved_data.h"

namespace zubo::sdl {

DeviceOverlay::DeviceOverlay(const std::string& consentFile, Log& log) : consent(consentFile, log) {}

// advance() compares the registered pointers with the addresses of these members, so the overlay
// has to stay at one address for as long as the services use it.
void DeviceOverlay::provide(Services& services) {
    services.provide<Advertising>(ads);
    services.provide<Consent>(consent);
    services.provide<ReviewService>(review);
}

void DeviceOverlay::advance(Services& services, double realSeconds) {
    // Only what is still ours is ticked and shown.
    // The phone would speak its own language; here the game's is the best guess.
    persian_ = services.store().getString("language", "") == "persian";
    // Ownership is looked up again on each call, so a service provided later silences its
    // simulator from the next advance() on: no ticking, no drawing, no taps.
    adsOurs_ = services.get<Advertising>() == &ads;
    consentOurs_ = services.get<Consent>() == &consent;
    reviewOurs_ = services.get<ReviewService>() == &review;
    if (adsOurs_) ads.advance(realSeconds);
    if (consentOurs_) consent.advance(realSeconds);
    if (reviewOurs_) review.advance(realSeconds);
}

// False until the first advance(), since the three flags start out false.
bool DeviceOverlay::showing() const {
    return (adsOurs_ && ads.showing()) || (consentOurs_ && consent.formShowing() != ConsentSimulator::Form::None) ||
           (reviewOurs_ && review.dialogShowing());
}

// Each hit is a centre, a full width and height, and an action. tap() takes the first match, so
// order decides where areas overlap.
std::vector<DeviceOverlay::Hit> DeviceOverlay::layout() {
    std::vector<Hit> hits;
    if (adsOurs_ && ads.showing()) {
        // The close area spans x 920 to 1040 and y 1760 to 1880, inside the full-screen ad area
        // below. It has to come first, or closing would count as a click on the ad.
        hits.push_back({980, 1820, 120, 120, [this] { ads.closeAd(); }});
        hits.push_back({540, 960, 1080, 1920, [this] { ads.clickAd(); }});
    } else if (consentOurs_ && consent.formShowing() != ConsentSimulator::Form::None) {
        hits.push_back({540, 900, 760, 130, [this] { consent.answer(true); }});
        hits.push_back({540, 740, 760, 130, [this] { consent.answer(false); }});
    } else if (reviewOurs_ && review.dialogShowing()) {
        // Stars sit at x = 300, 420, 540, 660 and 780; at 110 wide they leave a gap of 10, so no
        // tap fits two. `s` is captured by value because the loop variable is gone when the action
        // runs.
        for (int s = 1; s <= 5; ++s) hits.push_back({float(300 + (s - 1) * 120), 920, 110, 110, [this, s] { review.rate(s); }});
        hits.push_back({540, 740, 400, 110, [this] { review.dismiss(); }});
    }
    return hits;
}

void DeviceOverlay::tap(Vec2 p) {
    for (auto& h : layout())
        if (std::abs(p.x - h.x) <= h.w / 2 && std::abs(p.y - h.y) <= h.h / 2) {
            // The action may change what is on screen, so the loop ends here rather than testing
            // hits built for the old state.
            h.action();
            return;
        }
}

void DeviceOverlay::draw(SceneDrawer& d, SDL_Rect vp) {
    const SDL_Color white{255, 255, 255, 255}, ink{29, 53, 87, 255}, shade{0, 0, 0, 170};
    const bool fa = persian_;
    auto say = [&](const char* en, const char* persian, float y, float size, SDL_Color c, float x = 540) {
        d.line(vp, fa ? persian : en, x, y, size, c, fa);
    };
    if (adsOurs_ && ads.showing()) {
        const AdSimulator::Showing& s = *ads.showing();
        d.cover(vp, {40, 44, 80, 255});
        say("Advertisement", "تبلیغ", 1300, 90, white);
        say("(a stand-in for a real ad)", "(به جای یک تبلیغ واقعی)", 1180, 44, {200, 200, 220, 255});
        if (s.rewarded) {
            // Rounded up so the countdown does not reach 0 early: a 5 s reward with 3.2 s shown
            // leaves 1.8 and reads 2.
            const int left = int(std::ceil(s.rewardSeconds - s.secondsShown));
            const SDL_Color gold{255, 209, 102, 255};
            if (s.rewardEarned)
                say("Reward earned - close the ad", "جایزه را گرفتی؛ تبلیغ را ببند", 900, 56, gold);
            else
                d.line(vp, fa ? "جایزه تا " + numberText(left, Language::Persian) + " ثانیه دیگر"
                              : "Reward in " + numberText(left, Language::English) + " s",
                       540, 900, 56, gold, fa);
        }
        // Drawn 100 wide while its hit area is 120, so a tap up to 10 pixels outside the mark
        // still closes the ad.
        d.box(vp, 980, 1820, 100, 100, {255, 255, 255, 230}, 0.5f);
        d.line(vp, "X", 980, 1820, 60, ink);
    } else if (consentOurs_ && consent.formShowing() != ConsentSimulator::Form::None) {
        d.cover(vp, shade);
        d.box(vp, 540, 960, 900, 800, white, 0.08f);
        if (consent.formShowing() == ConsentSimulator::Form::Consent)
            say("Your privacy", "حریم خصوصی شما", 1250, 70, ink);
        else
            say("Privacy options", "گزینه‌های حریم خصوصی", 1250, 70, ink);
        say("Zubo shows ads. May they be chosen", "زوبو تبلیغ نشان می‌دهد. تبلیغ‌ها", 1130, 42, ink);
        say("for you from how you use the game?", "از روی بازی تو انتخاب شوند؟", 1075, 42, ink);
        d.box(vp, 540, 900, 760, 130, {6, 214, 160, 255}, 0.45f);
        say("Yes, personalised ads", "بله، تبلیغ‌های مخصوص من", 900, 48, ink);
        d.box(vp, 540, 740, 760, 130, {142, 202, 230, 255}, 0.45f);
        say("No, general ads only", "نه، فقط تبلیغ‌های عمومی", 740, 48, ink);
    } else if (reviewOurs_ && review.dialogShowing()) {
        d.cover(vp, shade);
        d.box(vp, 540, 960, 860, 600, white, 0.08f);
        say("Enjoying Zubo?", "از زوبو خوشت می‌آید؟", 1150, 70, ink);
        say("Tap a star to rate it", "برای امتیاز روی یک ستاره بزن", 1060, 44, ink);
        for (int s = 1; s <= 5; ++s) d.box(vp, float(300 + (s - 1) * 120), 920, 100, 100, {255, 209, 102, 255}, 0.5f);
        say("Not now", "حالا نه", 740, 48, {16, 96, 120, 255});
    }
}

}  // namespace zubo::sdl
