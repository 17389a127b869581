// The result pop-up's star sounds, called by events of its animation.
#pragma once

#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class PopUpStarSounds : public Component {
public:
    // Content: first star, second star, third star, no star.
    std::vector<std::string> stars;
    std::string win;  // the melody of a finished level, under the stars

    void Won();  // an event as the pop-up opens

    void start() override;

    void FirstStar() { playClip(0); }
    void SecondStar() { playClip(1); }
    void ThirdStar() { playClip(2); }
    void NoStar() { playClip(3); }

private:
    // Loads the clip even with sound off; plays it only with sound on.
    void playClip(size_t index);

    Ref<AudioPlayer> sound;
};

}  // namespace zubo
