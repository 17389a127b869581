#include "level/level_time_script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/actor_support.h"
#include "level/level_support.h"
#include "menus/language_script.h"
#include "platform/engine.h"
#include "platform/input.h"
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
    fullTime = LevelTime;
}

bool LevelTimeScript::moveAsked() {
    Input& in = input();
    for (Key k : {Key::Right, Key::Left, Key::Up, Key::Down, Key::W, Key::A, Key::S, Key::D})
        if (in.keyDown(k)) return true;
    if (in.pointerDown()) {
        pressed_ = true;
        pressedAt_ = in.pointerPosition();
    }
    if (!in.pointerUp() || !pressed_) return false;
    pressed_ = false;
    const Vec2 at = in.pointerPosition();
    const float ax = std::abs(at.x - pressedAt_.x), ay = std::abs(at.y - pressedAt_.y);
    return ax != ay && std::max(ax, ay) > 80;
}

void LevelTimeScript::update() {
    if (!counting_ && moveAsked()) {
        counting_ = true;
        ticks_ = startRoutine(TimeElapseCheck());
    }
    if (timeFarsi) timeFarsi->text = numberText(LevelTime, Language::Persian);
    if (timeEnglish) timeEnglish->text = numberText(LevelTime, Language::English);
}

Routine LevelTimeScript::TimeElapseCheck() {
    // Ticks fall on whole seconds from the first move, so waking a frame late
    // never makes the next second longer.
    double tick = time().time;
    while (LevelTime > 0) {
        tick += 1;
        co_await waitSeconds(float(tick - time().time));
        --LevelTime;
        StarOfLevelCheck();
    }
    showTimeUp(true);
}

void LevelTimeScript::showTimeUp(bool withSound) {
    // The level goes on (it can still be won), but the player should know:
    // a timer standing at 0 reads as if it had stopped working.
    if (withSound && timeUp && actors::soundOn()) timeUp->Play();
    for (const Ref<SceneObject>& part : timeLeftLine)
        if (part) part->setActive(false);
    if (!timeUpLine) return;
    timeUpLine->setActive(true);
    LanguageScript::SetLanguageStatic();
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
    LevelTime = std::clamp(seconds, 0, LevelTime);
    StarOfLevelCheck();
    // The clock had started before the swipe undone, so it counts on from
    // here even when the replay had no move to start it. With nothing left the
    // line shows again without its sound, heard when the time first ran out.
    stopRoutine(ticks_);
    counting_ = true;
    if (LevelTime > 0) ticks_ = startRoutine(TimeElapseCheck());
    else showTimeUp(false);
}

void LevelTimeScript::TurnStarsOff(Ref<SceneObject> star) { startRoutine(TurnStarsOffRoutine(std::move(star))); }

Routine LevelTimeScript::TurnStarsOffRoutine(Ref<SceneObject> star) {
    co_await waitSeconds(2);
    if (star) star->setActive(false);
}

}  // namespace zubo

using zubo::LevelTimeScript;

ZUBO_COMPONENT(LevelTimeScript, reg.field("LevelTime", &LevelTimeScript::LevelTime).range(0, 86400);
               reg.field("ThreeStars", &LevelTimeScript::ThreeStars).range(0, 86400);
               reg.field("TwoStars", &LevelTimeScript::TwoStars).range(0, 86400); reg.field("OneStar", &LevelTimeScript::OneStar).range(0, 86400);
               reg.field("NoStar", &LevelTimeScript::NoStar).range(0, 86400); reg.field("Stars", &LevelTimeScript::Stars).range(0, 3);
               reg.field("fullTime", &LevelTimeScript::fullTime).range(0, 86400);
               reg.field("timeEnglish", &LevelTimeScript::timeEnglish);
               reg.field("timeFarsi", &LevelTimeScript::timeFarsi); reg.field("stars", &LevelTimeScript::stars);
               reg.field("timeLeftLine", &LevelTimeScript::timeLeftLine);
               reg.field("timeUpLine", &LevelTimeScript::timeUpLine);
               reg.op("TurnStarsOff", &LevelTimeScript::TurnStarsOff);
               reg.op("KeepTimeLeft", &LevelTimeScript::KeepTimeLeft))
