// A sound that plays only while sound effects are on.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class SoundPlayScript : public Component {
public:
    void start() override;
    void PlaySound();

private:
    Ref<AudioPlayer> sound;
};

}  // namespace zubo
