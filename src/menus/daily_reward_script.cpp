#include "menus/daily_reward_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/coins.h"
#include "core/saved_keys.h"
#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/numerals.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

namespace {
constexpr double kDay = 86400;
}

std::string DailyRewardScript::countdownText(double seconds) {
    const long long whole = seconds > 0 ? (long long)std::floor(seconds) : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60, whole % 60);
    return buf;
}

void DailyRewardScript::awake() {
    woke_ = true;
    remaining_ = timer;
    const SavedData& store = engine().services().store();
    const std::string saved = store.getString(keys::kDailyQuitTime, "");
    if (saved.empty()) return;
    // A text this device cannot read back (another culture) counts as never saved.
    auto parsed = parseCultureText(saved);
    if (!parsed) return;
    dateQuit = *parsed;
    dateNow = engine().services().clock().now();
    // The saved time has whole seconds only, so a return within the same
    // second reads as no time away; only a clock set back keeps the start value.
    if (dateNow < dateQuit) return;
    outTime = dateNow.secondsSince(dateQuit);
    const double e = std::floor(outTime);
    const double left = store.getFloat(keys::kDailyTimer, 0.0f);
    // No countdown is ever saved longer than a day (or the scene's own start):
    // a larger value is a damaged save, which must not hold the reward back
    // for ever.
    const double longest = std::max<double>(kDay, timer);
    if (!(left <= longest)) {
        engine().services().log().error(store.path() + ": saved \"" + keys::kDailyTimer + "\" holds " +
                                        std::to_string(left) + ", more than a countdown of " +
                                        std::to_string((long long)longest) +
                                        " seconds; the daily reward counts from its start value");
        return;
    }
    remaining_ = left <= e ? 0 : std::trunc(left) - e;
    timer = float(remaining_);
}

void DailyRewardScript::update() {
    if (timer != float(remaining_)) remaining_ = timer;  // set from outside since the last frame
    if (remaining_ <= 0) {
        if (rewardButton)
            rewardButton->interactable = true;
        else if (!buttonReported_) {
            menus::reportMissing(*this, "rewardButton");
            buttonReported_ = true;
        }
        if (timerTextFa) timerTextFa->text = "جایزه ات آمادست";
        if (timerTextEn) timerTextEn->text = "Get Your Reward";
        return;
    }
    remaining_ = std::max(0.0, remaining_ - double(time().deltaTime));
    timer = float(remaining_);
    const std::string text = countdownText(remaining_);
    if (timerTextFa) timerTextFa->text = localDigits(text, Language::Persian);
    if (timerTextEn) timerTextEn->text = text;
}

void DailyRewardScript::DailyRewardButton() {
    if (timer != float(remaining_)) remaining_ = timer;
    if (remaining_ > 0) return;  // one reward per countdown, whatever calls this
    if (rewardButton) rewardButton->interactable = false;
    remaining_ = kDay;
    timer = float(remaining_);
    SavedData& store = engine().services().store();
    if (engine().services().random().range(1, 3) == 2) {
        menus::play(*this, anim, "anim", "Furtune Chance");
        store.setInt(keys::kWheelChances, store.getInt(keys::kWheelChances, 1) + 1);
    } else {
        menus::play(*this, anim, "anim", "Coin");
        coins::add(store, coinRewardAmount);
    }
    // Saved with the reward itself, so a crash now cannot hand it out twice.
    ExitTheGame();
}

void DailyRewardScript::ExitTheGame() {
    SavedData& store = engine().services().store();
    dateQuit = engine().services().clock().now();
    store.setString(keys::kDailyQuitTime, toCultureText(dateQuit));
    store.setFloat(keys::kDailyTimer, float(remaining_));
}

void DailyRewardScript::onPause(bool paused) {
    if (paused) ExitTheGame();
}

void DailyRewardScript::onQuit() { ExitTheGame(); }

void DailyRewardScript::onDestroy() {
    // A component that never woke (an inactive object) never restored either.
    if (woke_) ExitTheGame();
}

}  // namespace zubo

using zubo::DailyRewardScript;

ZUBO_COMPONENT(DailyRewardScript,
               reg.field("timer", &DailyRewardScript::timer).range(0, 86400);
               reg.field("coinRewardAmount", &DailyRewardScript::coinRewardAmount).range(0, 1000000);
               reg.field("timerTextFa", &DailyRewardScript::timerTextFa);
               reg.field("timerTextEn", &DailyRewardScript::timerTextEn);
               reg.field("rewardButton", &DailyRewardScript::rewardButton);
               reg.field("anim", &DailyRewardScript::anim);
               reg.op("DailyRewardButton", &DailyRewardScript::DailyRewardButton))
