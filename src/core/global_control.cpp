/*
 * Runs the hearts, which refill frame by frame while the game is open and by arithmetic for the
 * time it was not. awake settles which instance is live, and start loads the saved hearts before
 * crediting the time away. From then on update counts down, and pause and quit write the hearts,
 * the countdown, the date and the seconds to full that the next credit works from. LifeTextScript
 * only reads the live instance, and rewrites its labels when what they show has changed.
 */
#include "core/global_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/saved_keys.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

// One per thread, so engines running on different threads do not share hearts.
thread_local Ref<GlobalControl> GlobalControl::Instance;

// The first instance survives scene loads; a later copy, such as one placed in a reloaded scene,
// destroys itself and leaves the live one as it is.
void GlobalControl::awake() {
    if (!Instance) {
        engine().dontDestroyOnLoad(object());
        Instance = this;
    } else if (Instance.get() != this) {
        engine().destroy(object());
    }
    // Reached by a duplicate too, so a scene that brings its own copy resets the time scale as
    // well.
    engine().setTimeScale(1);
    // A refill time of 0 would give a heart every frame, and no hearts at all
    // would make every level unplayable: both are content faults.
    if (fillTime <= 0 || maxLife < 1) {
        engine().services().log().error("GlobalControl on \"" + object().name() + "\": fillTime must be above 0 and maxLife at least 1 (got " +
                                        std::to_string(fillTime) + " and " + std::to_string(maxLife) +
                                        "); using 300 and 10");
        // HeartCalculator divides by fillTime as an integer, so a 0 must never get past this
        // point.
        fillTime = 300;
        maxLife = 10;
    }
}

void GlobalControl::start() {
    if (Instance.get() != this) return;
    SavedData& store = engine().services().store();
    life = store.getInt(keys::kLife, maxLife);
    // Without a saved countdown the first heart takes a full fillTime.
    t = float(store.getInt(keys::kHeartCountdown, fillTime));
    timeNeededToFill = store.getInt(keys::kTimeNeededToFill, 0);
    // The hearts-full notice sent at the last quit may no longer be true.
    if (auto* n = engine().services().get<Notifications>()) n->cancelAll();
    // Needs life, t and timeNeededToFill loaded above, since it changes the first two according to
    // the third.
    CreditTimeAway();
    OnStartStatus();
    // Set last: until then onPause and onQuit save nothing, so field defaults cannot overwrite the
    // stored hearts.
    started_ = true;
}

void GlobalControl::CreditTimeAway() {
    SavedData& store = engine().services().store();
    outTimeSec = 0;
    auto saved = parseCultureText(store.getString(keys::kDateQuit, ""));
    if (!saved) return;  // never saved, or a text this culture cannot read: no credit
    dateQuit = *saved;
    dateNow = engine().services().clock().now();
    // A clock set back since the save earns nothing and takes nothing; outTimeSec stays 0.
    if (!(dateNow > dateQuit)) return;
    outTime = dateNow.secondsSince(dateQuit);
    // Whole seconds in 64 bits, clamped to what can matter, so no date overflows.
    const int64_t whole = int64_t(outTime);
    // One second past the need already fills every heart, so more is cut off: with 720 seconds
    // needed, a week away becomes 721. awaySeconds() therefore reports this capped count.
    const int64_t most = std::max<int64_t>(timeNeededToFill, 0) + 1;
    outTimeSec = int32_t(std::clamp<int64_t>(whole, 0, std::min<int64_t>(most, INT32_MAX)));
    engine().services().log().info(std::to_string(std::min<int64_t>(whole, INT32_MAX)));
    if (life < maxLife) HeartCalculator(timeNeededToFill);
}

// Credits outTimeSec to life and t. With fillTime 300, 7 of 10 hearts, t 120 and 500 seconds away,
// the need is 720. The first 120 seconds give one heart, the other 380 give q = 1 more, and 80 are
// left over: 9 hearts and t = 300 - 80 = 220.
void GlobalControl::HeartCalculator(int32_t need) {
    const int32_t away = outTimeSec;
    if (away >= need) {
        life = maxLife;
        t = float(fillTime);
        return;
    }
    const int32_t whole = int32_t(t);
    // Being away exactly as long as the countdown leaves t at 0, and the next update gives that
    // heart.
    if (t >= float(away)) {
        t = float(whole - away);
        return;
    }
    const int32_t rest = away - whole;
    const int32_t q = rest / fillTime;
    life = std::min(maxLife, life + q + 1);
    t = float(fillTime - (rest - q * fillTime));
}

void GlobalControl::update() {
    if (Instance.get() != this || life >= maxLife) return;
    // Unscaled time, so hearts go on refilling while the game's time scale is slowed or stopped.
    const float frame = time().unscaledDeltaTime;
    // A frame longer than the wait for the next heart (a stall, a tab the
    // browser throttled) credits all its time, hearts and the rest of the
    // countdown, as a start after that long away would.
    if (t > 0 && frame > t) {
        // With t 10, fillTime 300 and a frame of 700 seconds, rest is 690 and whole is 2: three
        // hearts, and t = 300 - 90 = 210.
        const float rest = frame - t;
        const float whole = std::floor(rest / float(fillTime));
        // The cap is applied while still in float, so a huge frame cannot overflow the integer.
        life = int32_t(std::min<float>(float(maxLife), float(life) + whole + 1));
        t = life >= maxLife ? float(fillTime) : float(fillTime) - (rest - whole * float(fillTime));
        return;
    }
    // A countdown left at exactly 0 by the credit gives its heart now rather
    // than stalling the refill.
    if (t > 0) t -= frame;
    if (t <= 0) {
        ++life;
        t = float(fillTime);
    }
}

// Acts on the live instance whichever copy is called, and leaves t alone, so a refill already
// under way keeps its progress.
void GlobalControl::LoseHeart() {
    if (Instance) --Instance->life;
}

void GlobalControl::GetHeart() {
    if (life < maxLife) ++life;
    // At full hearts the countdown is rewound, so the next heart lost waits a whole fillTime.
    // Below full, the running countdown carries on.
    if (life == maxLife) t = float(fillTime);
}

void GlobalControl::SaveThings() {
    SavedData& store = engine().services().store();
    store.setInt(keys::kLife, life);
    const int32_t whole = int32_t(t);
    store.setInt(keys::kHeartCountdown, whole);
    dateQuit = engine().services().clock().now();
    store.setString(keys::kDateQuit, toCultureText(dateQuit));
    // The countdown covers the next heart, hence the - 1: 7 of 10 hearts with 120 seconds left
    // need 120 + 300 * 2 = 720.
    timeNeededToFill = life >= maxLife ? 0 : whole + fillTime * (maxLife - life - 1);
    store.setInt(keys::kTimeNeededToFill, timeNeededToFill);
    OnExitStatus();
    engine().services().log().info(std::to_string(timeNeededToFill));
}

void GlobalControl::OnStartStatus() {
    SavedData& store = engine().services().store();
    // A setting never saved reads as 0, which means on.
    notification = store.getInt(keys::kNotification, 0);
    music = store.getInt(keys::kMusic, 0);
    vibration = store.getInt(keys::kVibration, 0);
    sound = store.getInt(keys::kSound, 0);
}

void GlobalControl::OnExitStatus() {
    SavedData& store = engine().services().store();
    store.setInt(keys::kMusic, music);
    store.setInt(keys::kSound, sound);
    store.setInt(keys::kVibration, vibration);
    store.setInt(keys::kNotification, notification);
}

void GlobalControl::onPause(bool paused) {
    if (Instance.get() != this || !started_) return;
    if (paused) {
        SaveThings();
        return;
    }
    // Back from the background: credit the time away as a fresh start does,
    // from what the pause saved.
    SavedData& store = engine().services().store();
    // Reloaded rather than kept, so t is the whole number of seconds that timeNeededToFill was
    // computed from. The settings flags are not reread, as memory still holds them.
    life = store.getInt(keys::kLife, maxLife);
    t = float(store.getInt(keys::kHeartCountdown, fillTime));
    timeNeededToFill = store.getInt(keys::kTimeNeededToFill, 0);
    CreditTimeAway();
}

void GlobalControl::Notif() {
    if (auto* n = engine().services().get<Notifications>())
        n->registerChannel({"zubo", "Default Channel", "Generic notifications", 4});
}

void GlobalControl::onQuit() {
    if (Instance.get() != this || !started_) return;
    // Must come first: it computes the timeNeededToFill that dates the notice below.
    SaveThings();
    Notif();
    Notification note{"Zubo", "Your Hearts are Full!", engine().services().clock().now().plusSeconds(timeNeededToFill)};
    auto* n = engine().services().get<Notifications>();
    // Full hearts give a need of 0, so they send nothing either. The channel id must match the one
    // Notif registers.
    if (n && Instance->notification == 0 && timeNeededToFill > 10) n->send(note, "zubo");
}

void GlobalControl::onDestroy() {
    // A duplicate being destroyed must not clear the reference to the live instance.
    if (Instance.get() == this) Instance = nullptr;
}

std::string LifeTextScript::countdownText(float seconds) {
    // Fractions are dropped: 125.9 gives 2 minutes and 5 seconds, "02:05".
    const int32_t s = int32_t(seconds);
    const int32_t minutes = s / 60;
    const int32_t rest = s - 60 * minutes;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
    return buf;
}

void LifeTextScript::update() {
    GlobalControl* g = GlobalControl::Instance.get();
    if (!g) return;
    // Texts change once a second at most; rewriting them every frame would
    // allocate for nothing.
    const int32_t seconds = int32_t(g->t);
    const bool full = g->life >= g->maxLife;
    // The shown values start at -1, so the first update with a live instance fills the labels.
    if (g->life == shownLife_ && seconds == shownSeconds_ && full == shownFull_) return;
    shownLife_ = g->life;
    shownSeconds_ = seconds;
    shownFull_ = full;
    const std::string countEn = numberText(g->life, Language::English);
    const std::string countFa = numberText(g->life, Language::Persian);
    for (size_t k = 0; k < lifesEnglish.size(); ++k) {
        // The two lists are paired by index; lifesFarsi may be shorter, and empty entries are
        // skipped.
        if (k < lifesFarsi.size() && lifesFarsi[k]) lifesFarsi[k]->text = countFa;
        if (lifesEnglish[k]) lifesEnglish[k]->text = countEn;
    }
    const std::string countdown = countdownText(g->t);
    if (lifeTimeFarsi) lifeTimeFarsi->text = full ? fullFarsi : localDigits(countdown, Language::Persian);
    if (lifeTimeEnglish) lifeTimeEnglish->text = full ? fullEnglish : countdown;
}

}  // namespace zubo

using zubo::GlobalControl;
using zubo::LifeTextScript;

// The lower bounds match the check in awake.
ZUBO_COMPONENT(GlobalControl,
               reg.field("maxLife", &GlobalControl::maxLife).range(1, 1000000);
               reg.field("fillTime", &GlobalControl::fillTime).range(1, 31536000);
               reg.op("LoseHeart", &GlobalControl::LoseHeart);
               reg.op("GetHeart", &GlobalControl::GetHeart))

ZUBO_COMPONENT(LifeTextScript,
               reg.field("lifesEnglish", &LifeTextScript::lifesEnglish);
               reg.field("lifesFarsi", &LifeTextScript::lifesFarsi);
               reg.field("lifeTimeEnglish", &LifeTextScript::lifeTimeEnglish);
               reg.field("lifeTimeFarsi", &LifeTextScript::lifeTimeFarsi);
               reg.field("fullEnglish", &LifeTextScript::fullEnglish);
               reg.field("fullFarsi", &LifeTextScript::fullFarsi))
