// The level's time budget, counted down in whole seconds of game time from
// the player's first swipe or arrow key (reading the note and looking at the
// board are free), and the stars it is still worth; the star display loses a
// star with an animation each time the count drops. When the time runs out
// the audio player on its object (if any) sounds once and `timeUpLine` takes
// the place of `timeLeftLine`: the level can still be won, for no stars.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation.h"
#include "platform/math.h"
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
    std::vector<Ref<SceneObject>> timeLeftLine;  // the seconds and their caption, hidden when the time is out
    Ref<SceneObject> timeUpLine;                 // hidden during play; says the time is out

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
    // This frame's input holds a move: an arrow key (or W/A/S/D, which grid
    // cells and the cube may take) or a swipe, a release more than the movers'
    // 80 pixels from its press along its main axis. A tap is no move.
    bool moveAsked();
    void showTimeUp(bool withSound);
    Routine TurnStarsOffRoutine(Ref<SceneObject> star);
    void lose(int32_t& counter, const char* state);

    Ref<AnimationPlayer> anim;
    Ref<AudioPlayer> timeUp;
    RoutineId ticks_ = 0;
    int32_t s1 = 0;
    int32_t s2 = 0;
    int32_t s3 = 0;
    bool counting_ = false;
    bool pressed_ = false;
    Vec2 pressedAt_;
};

}  // namespace zubo
