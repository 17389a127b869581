/*
 * Starts, pauses and resumes the AudioPlayer on its own object, with paused_ deciding between
 * resuming and starting afresh.
 */
#include "menus/music_handler.h"

#include "menus/menu_content.h"
#include "platform/registry.h"

namespace zubo {

void MusicHandler::start() {
    music = get<AudioPlayer>();
    if (!music) {
        menus::reportMissing(*this, "an AudioPlayer on its own object");
        return;
    }
    if (menus::musicOn()) music->Play();
}

// Does not look at the music setting itself, so callers decide that first.
void MusicHandler::Play() {
    if (!music) return;
    if (paused_)
        music->UnPause();
    else if (!music->isPlaying())
        music->Play();
    paused_ = false;
}

void MusicHandler::Pause() {
    // With nothing playing, paused_ keeps its value.
    if (!music || !music->isPlaying()) return;
    music->Pause();
    paused_ = true;
}

}  // namespace zubo

using zubo::MusicHandler;

ZUBO_COMPONENT(MusicHandler, reg.field("music", &MusicHandler::music))
