// The one object that lives for the whole run: the settings flags, the hearts,
// their refill in real time and the credit for the time the game was closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class GlobalControl : public Component {
public:
    // The live instance; empty until the first one is created.
    static thread_local Ref<GlobalControl> Instance;

    // Settings flags: 0 = on, 1 = off.
    int32_t sound = 0;
    int32_t music = 0;
    int32_t vibration = 0;
    int32_t notification = 0;

    int32_t maxLife = 10;   // content
    int32_t life = 10;
    int32_t fillTime = 300;  // content: seconds one heart takes to refill
    float t = 300;           // seconds still to wait for the next heart

    // Takes one heart; callers check that one is left.
    void LoseHeart();
    // Gives one heart unless the hearts are full.
    void GetHeart();

    void awake() override;
    void start() override;
    void update() override;
    void onPause(bool paused) override;
    void onQuit() override;
    void onDestroy() override;

    // The saved hearts and settings are read (at the first frame after the game starts).
    bool savedStateRead() const { return started_; }

    // Whole seconds between the last save and this start (for the log and tests).
    int32_t awaySeconds() const { return outTimeSec; }

private:
    void SaveThings();
    void Notif();
    void OnStartStatus();
    void OnExitStatus();
    void HeartCalculator(int32_t timeNeededToFill);
    void CreditTimeAway();

    int32_t outTimeSec = 0;
    int32_t timeNeededToFill = 0;
    double outTime = 0;
    DateTime dateNow;
    DateTime dateQuit;
    bool started_ = false;
};

// Shows the heart count and the countdown to the next heart, or a word
// saying the hearts are full (a countdown then would count nothing).
class LifeTextScript : public Component {
public:
    std::vector<Ref<TextLabel>> lifesEnglish;
    std::vector<Ref<TextLabel>> lifesFarsi;
    Ref<TextLabel> lifeTimeEnglish;
    Ref<TextLabel> lifeTimeFarsi;
    std::string fullEnglish = "Full";
    std::string fullFarsi = "پر";

    void update() override;

    // "mm:ss" with at least two digits of minutes: 299 -> "04:59", 7500 -> "125:00".
    static std::string countdownText(float seconds);

private:
    int32_t shownLife_ = -1;
    int32_t shownSeconds_ = -1;
    bool shownFull_ = false;
};

}  // namespace zubo
