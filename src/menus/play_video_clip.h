// A video player that shows a panel while its video plays.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class PlayVideoClip : public Component {
public:
    Ref<SceneObject> panel;

    void start() override;
    void PlayVideo();
    void StopVideoAfterEnd(Ref<VideoPlayer> vp);
    void StopVideo();
};

}  // namespace zubo
