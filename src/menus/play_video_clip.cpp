/*
 * Ties the video on its own object to a panel: playing shows the panel, and stopping or reaching
 * the end hides it.
 */
#include "menus/play_video_clip.h"

#include "menus/menu_content.h"
#include "platform/registry.h"

namespace zubo {

void PlayVideoClip::start() {
    VideoPlayer* own = get<VideoPlayer>();
    if (!own) {
        menus::reportMissing(*this, "a VideoPlayer on its own object");
        return;
    }
    // The callback may outlive this component, so it holds Refs and tests self before use; a raw
    // pointer could dangle.
    Ref<PlayVideoClip> self(this);
    Ref<VideoPlayer> player(own);
    own->loopPointReached.add([self, player] {
        if (self) self->StopVideoAfterEnd(player);
    });
}

void PlayVideoClip::PlayVideo() {
    menus::setShown(*this, panel, "panel", true);
    if (VideoPlayer* own = get<VideoPlayer>())
        own->Play();
    else
        menus::reportMissing(*this, "a VideoPlayer on its own object");
}

// Takes the player from the event instead of looking it up, and hides the panel even if that
// reference is empty.
void PlayVideoClip::StopVideoAfterEnd(Ref<VideoPlayer> vp) {
    if (vp) vp->Stop();
    menus::setShown(*this, panel, "panel", false);
}

void PlayVideoClip::StopVideo() {
    if (VideoPlayer* own = get<VideoPlayer>()) own->Stop();
    menus::setShown(*this, panel, "panel", false);
}

}  // namespace zubo

using zubo::PlayVideoClip;

ZUBO_COMPONENT(PlayVideoClip,
               reg.field("panel", &PlayVideoClip::panel);
               reg.op("PlayVideo", &PlayVideoClip::PlayVideo);
               reg.op("StopVideoAfterEnd", &PlayVideoClip::StopVideoAfterEnd);
               reg.op("StopVideo", &PlayVideoClip::StopVideo))
