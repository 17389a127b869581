/*
 * Jitters an object around its resting place while shakeDuration is above zero; other code starts
 * a shake by setting that field.
 */
#include "actors/camera_shake.h"

#include "platform/random.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void CameraShake::start() { initialPosition = transform().localPosition(); }

void CameraShake::update() {
    if (shakeDuration > 0) {
        // The offset is added to the stored resting place, not the current one, so the object
        // never drifts away.
        const Vec3 jitter = engine().services().random().insideUnitSphere() * shakeMagnitude;
        transform().setLocalPosition(initialPosition + jitter);
        shakeDuration -= time().deltaTime * dampingSpeed;
    } else {
        shakeDuration = 0;
        // Written every idle frame too, which undoes any other change to the local position.
        transform().setLocalPosition(initialPosition);
    }
}

void CameraShake::StopAll(Engine& engine) {
    for (CameraShake* shake : engine.findObjectsOfType<CameraShake>()) shake->shakeDuration = 0;
}

}  // namespace zubo

using zubo::CameraShake;
ZUBO_COMPONENT(CameraShake,
               reg.field("shakeDuration", &CameraShake::shakeDuration).range(0, 86400);
               reg.field("shakeMagnitude", &CameraShake::shakeMagnitude).range(0, 1000000);
               reg.field("dampingSpeed", &CameraShake::dampingSpeed).range(0, 10000))
