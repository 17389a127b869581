// The effect a bullet (or a deadly object) leaves where a character died; it
// ends the attempt after a wait in real time.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class BulletImpact : public Component {
public:
    Ref<ParticleEffect> ps;  // content
    float psTime = 0;        // content: seconds of real time before the outcome

    void start() override;
    Routine Finish();

private:
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
