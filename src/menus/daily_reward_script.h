// The reward button that opens once every 24 hours; the countdown runs on
// while the game is closed.
#pragma once

#include <cstdint>

#include "platform/animation.h"
#include "platform/clock.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class DailyRewardScript : public Component {
public:
    float timer = 86400;  // seconds left; the scene sets the starting value
    int32_t coinRewardAmount = 10;
    Ref<TextLabel> timerTextFa, timerTextEn;
    Ref<Button> rewardButton;  // placed not interactable
    Ref<AnimationPlayer> anim;  // "Coin" or "Furtune Chance"

    void awake() override;
    void update() override;
    void onPause(bool paused) override;
    void onQuit() override;
    void onDestroy() override;

    void DailyRewardButton();

    // Hours (not wrapped at a day), minutes and seconds, two digits each.
    static std::string countdownText(double seconds);

private:
    void ExitTheGame();

    double outTime = 0;  // seconds between the saved leaving time and the return
    DateTime dateNow;
    DateTime dateQuit;
    // The countdown itself: a float of a day's seconds cannot take away
    // a frame's time without rounding, so `timer` only mirrors it.
    double remaining_ = 0;
    bool woke_ = false;
    bool buttonReported_ = false;
};

}  // namespace zubo
