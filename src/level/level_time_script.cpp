#include "level/level_time_script.h"

#include <string>

#include "actors/actor_support.h"
#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"

namespace zubo {

void LevelTimeScript::start() {
    anim = stars ? stars->get<AnimationPlayer>() : nullptr;
    if (anim)
        anim->updateMode = AnimationUpdateMode::RealTime;  // the display animates under the frozen pop-up
    else
        level::reportMissing(*this, "stars is not an object with an animation player; star losses are not shown");
    // A win before the first tick is worth what the whole budget is worth,
    // not whatever the scene left in Stars.
    if (LevelTime >= ThreeStars)
        Stars = 3;
    else if (LevelTime >= TwoStars)
        Stars = 2;
    else if (LevelTime >= OneStar)
        Stars = 1;
    else if (LevelTime >= NoStar)
        Stars = 0;
    timeUp = get<AudioPlayer>();
    ticks_ = startRoutine(TimeElapseCheck());
    fullTime = LevelTime;
}

void LevelTimeScript::update() {
    if (timeFarsi) timeFarsi->text = numberText(LevelTime, Language::Persian);
    if (timeEnglish) timeEnglish->text = numberText(LevelTime, Language::English);
}

Routine LevelTimeScript::TimeElapseCheck() {
    // Ticks fall on whole seconds from the start, so waking a frame late
    // never makes the next second longer.
    double tick = time().time;
    if (LevelTime <= 0) co_return;
    while (LevelTime > 0) {
        tick += 1;
        co_await waitSeconds(float(tick - time().time));
        --LevelTime;
        StarOfLevelCheck();
    }
    // The level goes on (it can still be won), but the player should know.
    if (timeUp && actors::soundOn()) timeUp->Play();
}

void LevelTimeScript::lose(int32_t& counter, const char* state) {
    if (counter != 0) return;
    if (anim) anim->Play(state);
    ++counter;
}

void LevelTimeScript::StarOfLevelCheck() {
    if (LevelTime >= ThreeStars) {
        Stars = 3;
    } else if (LevelTime >= TwoStars) {
        Stars = 2;
        lose(s1, "Third Star Lose");
    } else if (LevelTime >= OneStar) {
        Stars = 1;
        lose(s2, "Secend Star Lose");
    } else if (LevelTime >= NoStar) {
        Stars = 0;
        lose(s3, "First Star Lose");
    }
}

void LevelTimeScript::KeepTimeLeft(int32_t seconds) {
    if (seconds >= LevelTime) return;
    LevelTime = seconds < 0 ? 0 : seconds;
    StarOfLevelCheck();
    // Counts on from here; with nothing left it stays silent, as the time-up
    // sound was heard when the time first ran out.
    stopRoutine(ticks_);
    ticks_ = startRoutine(TimeElapseCheck());
}

void LevelTimeScript::TurnStarsOff(Ref<SceneObject> star) { startRoutine(TurnStarsOffRoutine(std::move(star))); }

Routine LevelTimeScript::TurnStarsOffRoutine(Ref<SceneObject> star) {
    co_await waitSeconds(2);
    if (star) star->setActive(false);
}

}  // namespace zubo

using zubo::LevelTimeScript;

ZUBO_COMPONENT(LevelTimeScript, reg.field("LevelTime", &LevelTimeScript::LevelTime);
               reg.field("ThreeStars", &LevelTimeScript::ThreeStars);
               reg.field("TwoStars", &LevelTimeScript::TwoStars); reg.field("OneStar", &LevelTimeScript::OneStar);
               reg.field("NoStar", &LevelTimeScript::NoStar); reg.field("Stars", &LevelTimeScript::Stars);
               reg.field("fullTime", &LevelTimeScript::fullTime);
               reg.field("timeEnglish", &LevelTimeScript::timeEnglish);
               reg.field("timeFarsi", &LevelTimeScript::timeFarsi); reg.field("stars", &LevelTimeScript::stars);
               reg.op("TurnStarsOff", &LevelTimeScript::TurnStarsOff);
               reg.op("KeepTimeLeft", &LevelTimeScript::KeepTimeLeft))
