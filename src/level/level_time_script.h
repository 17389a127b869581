// The level's time budget, counted down in whole seconds of game time, and
// the stars it is still worth; the star display loses a star with an
// animation each time the count drops; the audio player on its object (if
// any) sounds once when the time runs out.
#pragma once

#include <cstdint>

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class LevelTimeScript : public Component {
public:
    int32_t LevelTime = 0;  // content: the budget; seconds left during play
    int32_t ThreeStars = 0;
    int32_t TwoStars = 0;
    int32_t OneStar = 0;
    int32_t NoStar = 0;
    int32_t Stars = 0;
    int32_t fullTime = 0;
    Ref<TextLabel> timeEnglish;
    Ref<TextLabel> timeFarsi;
    Ref<SceneObject> stars;  // the star display; carries the animation player

    void start() override;
    void update() override;

    // Hides `star` 2 seconds of game time later (animation events).
    void TurnStarsOff(Ref<SceneObject> star);

    // Undo: the clock never goes back. A replay that ends with more time left
    // than `seconds` is brought down to it, stars and ticks with it.
    void KeepTimeLeft(int32_t seconds);

private:
    void StarOfLevelCheck();
    Routine TimeElapseCheck();
    Routine TurnStarsOffRoutine(Ref<SceneObject> star);
    void lose(int32_t& counter, const char* state);

    Ref<AnimationPlayer> anim;
    Ref<AudioPlayer> timeUp;
    RoutineId ticks_ = 0;
    int32_t s1 = 0;
    int32_t s2 = 0;
    int32_t s3 = 0;
};

}  // namespace zubo
