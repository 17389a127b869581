/*
 * Entering a collider tagged "lvlEnder" raises InLevelEnder and starts a Confirm routine; leaving
 * lowers it again and counts the exit. Confirm waits out a delay, marks the pairing held and
 * passes the character count to confirmed(), which opens the pop-up directly for one character and
 * goes through check() to the fewBluesLevels manager for more. The flag, held_ and exits_ are
 * shared between the triggers and the routine, so their order matters.
 */
#include "level/level_ender.h"

#include "level/few_blues_levels.h"
#include "level/level_support.h"
#include "level/pop_up_script.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void LevelEnder::start() {
    // The menu panels and the win freeze the game through this scale, so the level sets it running
    // again whatever value it finds.
    engine().setTimeScale(1);
    if (SceneObject* manager = engine().find("LevelEndManager")) fewblueslevel = manager->get<fewBluesLevels>();
    if (SceneObject* p = engine().find("PopUp")) popUp = p->get<PopUpScript>();
}

void LevelEnder::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("lvlEnder")) return;
    if (OneTarget) {
        InLevelEnder = true;
        startRoutine(OnePlayer());
    }
    if (TwoTargets) {
        InLevelEnder = true;
        startRoutine(TwoPlayer());
    }
    if (ThreeTargets) {
        InLevelEnder = true;
        startRoutine(ThreePlayer());
    }
    if (FourTargets) {
        InLevelEnder = true;
        startRoutine(FourPlayer());
    }
    if (FiveTargets) {
        InLevelEnder = true;
        startRoutine(FivePlayer());
    }
}

void LevelEnder::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("lvlEnder")) return;
    ++exits_;
    held_ = false;
    if (OneTarget) InLevelEnder = false;
    // Entry i stands for i + 2 characters, so FourTargets at index 2 calls check(4). The manager
    // is asked after held_ is cleared, so it cannot still see this pairing as held.
    const bool counts[] = {TwoTargets, ThreeTargets, FourTargets, FiveTargets};
    for (int i = 0; i < 4; ++i)
        if (counts[i]) {
            InLevelEnder = false;
            check(i + 2);
        }
}

Routine LevelEnder::OnePlayer() { return Confirm(0.2f, 1); }
Routine LevelEnder::TwoPlayer() { return Confirm(0.2f, 2); }
Routine LevelEnder::ThreePlayer() { return Confirm(0.5f, 3); }
Routine LevelEnder::FourPlayer() { return Confirm(0.5f, 4); }
Routine LevelEnder::FivePlayer() { return Confirm(0.5f, 5); }

Routine LevelEnder::Confirm(float delay, int characters) {
    while (InLevelEnder) {
        // Taken anew for each wait. Enter at 0 s, leave at 0.1 s and enter again at 0.15 s with a
        // 0.2 s delay: the first routine wakes to a changed count and ends, and the second
        // confirms at about 0.35 s.
        const uint64_t exitsBefore = exits_;
        // Game time counted in physics steps, as the characters move: the win
        // (and the freeze that comes with it) falls on the same step however
        // the frames fall.
        co_await waitStepSeconds(delay);
        // Left during the delay: a new entry started its own check.
        if (exits_ != exitsBefore) co_return;
        // The flag can drop without an exit, as confirmed() does for one character; the loop
        // condition then ends the routine.
        if (!InLevelEnder) continue;
        // Set before confirmed(), so a reader of held() during that call already counts this
        // pairing.
        held_ = true;
        confirmed(characters);
        // With several characters the flag stays up, so the loop waits and asks again for as long
        // as the pairing lasts.
        co_await nextPhysicsStep();
    }
}

void LevelEnder::confirmed(int characters) {
    if (characters > 1) {
        check(characters);
        return;
    }
    if (popUp) {
        popUp->PopUp();
    } else if (!reportedPopUp_) {
        reportedPopUp_ = true;
        level::reportMissing(*this, "no scene object named \"PopUp\" with a PopUpScript; the level cannot be won");
    }
    // Ends the loop in Confirm, so a single character asks for the win once per entry.
    InLevelEnder = false;
}

void LevelEnder::check(int characters) {
    // Runs on repeated confirmations and on exits, hence the flag that keeps the error to one
    // line.
    if (!fewblueslevel) {
        if (!reportedManager_) {
            reportedManager_ = true;
            level::reportMissing(*this,
                                 "no scene object named \"LevelEndManager\" with a fewBluesLevels; the level cannot be won");
        }
        return;
    }
    fewblueslevel->targetsMethod(characters);
}

}  // namespace zubo

using zubo::LevelEnder;

ZUBO_COMPONENT(LevelEnder, reg.field("InLevelEnder", &LevelEnder::InLevelEnder);
               reg.field("OneTarget", &LevelEnder::OneTarget); reg.field("TwoTargets", &LevelEnder::TwoTargets);
               reg.field("ThreeTargets", &LevelEnder::ThreeTargets);
               reg.field("FourTargets", &LevelEnder::FourTargets);
               reg.field("FiveTargets", &LevelEnder::FiveTargets))
