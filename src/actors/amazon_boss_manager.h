// The first boss: fires volleys from two guns, turns angry at the first
// switch and is beaten at the second.
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class AmazonBossManager : public Component {
public:
    Ref<SceneObject> Bullet;  // content: template
    Ref<SceneObject> gunR;
    Ref<SceneObject> gunL;
    Ref<SceneObject> alarmPanel;
    Ref<SceneObject> popUpPanel;
    Ref<Sprite> normalBoss;
    Ref<Sprite> angryBoss;
    Ref<TextLabel> textFa;
    Ref<TextLabel> textEn;
    float bulletSpeed = 400;
    float spawnTime = 0.78f;
    float angryBulletSpeed = 1.5f;
    float angrySpeed = 0;
    int32_t bossReward = 50;
    Ref<ParticleEffect> ps;
    int32_t secondPhase = 0;  // switches pressed so far

    void start() override;

    void BossStatus();
    Routine FireManager();
    void BossFire();
    Routine BossPopUp();
    void TurnOffTheBoss();

    bool shooting() const { return shoot; }

private:
    bool shoot = false;
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
