// A gun firing a bullet at a fixed rhythm for as long as it exists.
#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class GunScript : public Component {
public:
    float RepeatTime = 0;       // content: seconds between shots
    float BulletSpeed = 0;      // content: force given to each bullet
    Ref<SceneObject> Bullet;    // content: template
    Ref<SceneObject> SpawnPoint;  // content

    void start() override;
    // Fires one bullet; called by the repeating call "ShootBullet".
    void ShootBullet();
};

}  // namespace zubo
