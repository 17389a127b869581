// A coin: the first touch of a "Player" adds one coin to the balance at once,
// with a sound and a burst; the coin is hidden 0.75 s of game time later.
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class coinScript : public Component {
public:
    bool isActive = true;
    int32_t totalCoins = 0;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine SetCoinOff();

    Ref<AudioPlayer> coinSound;
    Ref<ParticleEffect> ps;
};

}  // namespace zubo
