/*
 * Plays the clips the pop-up's animation events ask for, through the one audio player on the same
 * object. The star events go through playClip() with a fixed index into the content's list, while
 * the win melody is a one-shot. Both look the player up again if start() has not found it.
 */
#include "level/pop_up_star_sounds.h"

#include "actors/actor_support.h"
#include "level/level_support.h"
#include "platform/registry.h"

namespace zubo {

void PopUpStarSounds::start() { sound = get<AudioPlayer>(); }

void PopUpStarSounds::Won() {
    if (!sound) sound = get<AudioPlayer>();
    // An empty name means the content gives no melody, so this returns without an error, unlike a
    // missing star clip.
    if (!sound || win.empty()) return;
    // Beside the stars' sounds, which the same player makes.
    if (actors::soundOn()) sound->PlayOneShot(win);
}

void PopUpStarSounds::playClip(size_t index) {
    // The events may come before the first frame of the newly shown pop-up.
    if (!sound) sound = get<AudioPlayer>();
    if (!sound) {
        level::reportMissing(*this, "no audio player on this object");
        return;
    }
    // NoStar asks for index 3, so a list of only three clips is reported there instead of being
    // read past its end.
    if (index >= stars.size()) {
        level::reportMissing(*this, "stars has no clip " + std::to_string(index));
        return;
    }
    sound->clip = stars[index];
    if (actors::soundOn()) sound->Play();
}

}  // namespace zubo

using zubo::PopUpStarSounds;

ZUBO_COMPONENT(PopUpStarSounds, reg.field("stars", &PopUpStarSounds::stars); reg.field("win", &PopUpStarSounds::win);
               reg.op("Won", &PopUpStarSounds::Won);
               reg.op("FirstStar", &PopUpStarSounds::FirstStar); reg.op("SecondStar", &PopUpStarSounds::SecondStar);
               reg.op("ThirdStar", &PopUpStarSounds::ThirdStar); reg.op("NoStar", &PopUpStarSounds::NoStar))
