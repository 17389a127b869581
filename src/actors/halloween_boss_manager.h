// The Halloween boss: hurt at the first switch, beaten at the second, after
// which the ending video plays and the game returns to the main menu.
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class HalloweenBossManager : public Component {
public:
    Ref<ParticleEffect> ps;  // content
    int32_t secondPhase = 0;  // switches pressed so far
    Ref<VideoPlayer> clip;    // content: the ending video
    Ref<SceneObject> clipPanel;  // content

    void start() override;

    void BossStatus();
    Routine HalloweenBossDefeated();
    // The ending video reached its end.
    void GameHasEnded(Ref<VideoPlayer> vp);
};

}  // namespace zubo
