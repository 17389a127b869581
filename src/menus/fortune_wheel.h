// The fortune wheel: a spin costs a chance and pays coins, a heart, another
// spin or nothing, never the same sector twice in a row.
#pragma once

#include <cstdint>

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "services/wheel_spins.h"

namespace zubo {

class FortuneWheel : public Component, public WheelSpins {
public:
    int32_t chances = 1;  // mirrors "chancesFW", which stays the one true count
    Ref<AnimationPlayer> FWanim;
    Ref<TextLabel> chancesTextFa, chancesTextEn;
    Ref<TextLabel> coinTextFa, coinTextEn;
    Ref<TextLabel> heartTextFa, heartTextEn;
    Ref<TextLabel> statusFa, statusEn;
    Ref<Button> spinButton;

    // Sector wheel states, by draw 1..8.
    static constexpr const char* kSectorStates[8] = {"Retry Anim FW",   "+1 Hear Anim FW",  "Empty 1 Anim FW",
                                                      "Empty 2 Anim FW", "Empty 3 Anim FW",  "+5 Coin Anim FW",
                                                      "+10 Coin Anim FW", "+15 Coin Anim FW"};

    void start() override;

    void FortuneWheelButton();
    void SpinTheWheel();
    void AddCoin(int32_t number);
    void AddHeart();
    void AddChance();
    void Empty();
    void CloseFW();

    // Adds spins to the stored count (daily reward, rewarded ads) and shows it.
    void addChances(int32_t n);
    int32_t lastDraw() const { return selected; }

    // What a rewarded spin changes (the ad reward stores "chancesFW" itself).
    Parts wheelParts() override {
        return {chances, chancesTextFa.get(), chancesTextEn.get(), statusFa.get(), statusEn.get()};
    }

private:
    void Spin();
    void payOut(int sector);  // stores the prize of a draw at once
    bool turning() const;
    void showChances();
    void showCoins(int32_t coins);
    void showHearts();

    Ref<AnimationPlayer> anim;
    int32_t selected = 0;
    int pendingShow_ = 0;  // sector whose prize is stored and whose handler only shows it
};

}  // namespace zubo
