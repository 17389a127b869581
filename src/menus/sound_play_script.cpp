/*
 * Plays the AudioPlayer on its own object on request, checking the sound setting each time.
 */
#include "menus/sound_play_script.h"

#include "menus/menu_content.h"
#include "platform/registry.h"

namespace zubo {

void SoundPlayScript::start() {
    sound = get<AudioPlayer>();
    if (!sound) menus::reportMissing(*this, "an AudioPlayer on its own object");
}

void SoundPlayScript::PlaySound() {
    // A missing player was already logged in start().
    if (sound && menus::soundOn()) sound->Play();
}

}  // namespace zubo

using zubo::SoundPlayScript;

ZUBO_COMPONENT(SoundPlayScript, reg.op("PlaySound", &SoundPlayScript::PlaySound))
