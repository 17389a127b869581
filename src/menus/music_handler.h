// The menu's music: plays at start when music is on.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class MusicHandler : public Component {
public:
    Ref<AudioPlayer> music;

    void start() override;
    // Resumes from where Pause() left it, or starts.
    void Play();
    void Pause();

private:
    bool paused_ = false;
};

}  // namespace zubo
