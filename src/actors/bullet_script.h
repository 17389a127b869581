// A bullet: spins, kills the first character it touches and leaves an impact.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace zubo {

class BulletScript : public Component {
public:
    float rotateSpeed = 0;                // content: degrees per second
    Ref<SceneObject> particleGameobject;  // content: impact template
    // Seconds of game time a fired bullet lives at most, so a gun that fires
    // for ever does not pile up bullets that left the play field. The gun
    // applies it to its copies, never to the template.
    float lifeTime = 10;

    void update() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace zubo
