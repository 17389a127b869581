/*
 * Settles a won attempt in one pass. PopUp first claims the outcome, then stops game time, opens
 * the result panel, fills its labels from the level's timer and the coin manager, and finally
 * writes progress to the saved data. Scene content that is absent is reported or skipped rather
 * than ending the pass, so the next level is opened even when the card can't be shown. Two further
 * operations set the speed of tagged characters to zero.
 */
#include "level/pop_up_script.h"

#include <string>

#include "actors/camera_shake.h"
#include "core/coins.h"
#include "core/level_attempt.h"
#include "core/saved_keys.h"
#include "level/coin_savin_manager.h"
#include "level/level_support.h"
#include "level/level_time_script.h"
#include "menus/language_script.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void PopUpScript::PopUp() {
    // Has to stay ahead of everything else: a refused outcome must return before time stops, a
    // label changes or anything is saved.
    if (!attempt::decide(*this, AttemptOutcome::Won)) return;
    Engine& e = engine();
    SavedData& store = e.services().store();

    // A zero scale also makes LevelUndo::canUndo false, so a won level can't be stepped back.
    e.setTimeScale(0);

    // Every shake, not only the first found: the result must not tremble.
    if (e.findObjectOfType<CameraShake>())
        CameraShake::StopAll(e);
    else
        level::reportMissing(*this, "no CameraShake in the scene to stop");

    // Without a timer the win counts as zero stars for the title and the play-again offer, but no
    // time is shown and no star count is saved.
    LevelTimeScript* timer = timeIcon ? timeIcon->get<LevelTimeScript>() : nullptr;
    if (!timer) level::reportMissing(*this, "timeIcon is not an object with a LevelTimeScript; no time or stars recorded");
    const int stars = timer ? timer->Stars : 0;

    AnimationPlayer* panelAnim = nullptr;
    if (popupPanel) {
        popupPanel->setActive(true);
        panelAnim = popupPanel->get<AnimationPlayer>();
    } else {
        level::reportMissing(*this, "popupPanel is not set; the result is not shown");
    }
    // Before the language switch, which sees only what is shown.
    if (playAgain) playAgain->setActive(stars < 3);
    LanguageScript::SetLanguageStatic();
    if (panelAnim) {
        // The game is frozen from here on: only real time moves the pop-up.
        panelAnim->updateMode = AnimationUpdateMode::RealTime;
        panelAnim->Play("Pop-Up Animation");
    } else if (popupPanel) {
        level::reportMissing(*this, "popupPanel has no animation player");
    }

    const int32_t balance = coins::balance(store);
    if (farsiCoin) farsiCoin->text = numberText(balance, Language::Persian);
    if (CoinText) CoinText->text = numberText(balance, Language::English);

    if (timer) {
        // LevelTime counts down from fullTime, so a budget of 60 with 42 left shows 18. Undo never
        // raises LevelTime, so seconds spent on undone swipes are included.
        const int32_t used = timer->fullTime - timer->LevelTime;
        if (farsiTime) farsiTime->text = numberText(used, Language::Persian);
        if (TimeText) TimeText->text = numberText(used, Language::English);
        if (panelAnim && stars >= 1 && stars <= 3) panelAnim->SetInteger("star", stars);
    }
    // No stars is a level done, not a feat: the content gives each count its line.
    auto title = [stars](const std::vector<std::string>& lines) {
        // The sign is tested before the cast, since a negative count would turn into a huge index.
        // A count past the end of the list gives an empty title.
        return stars >= 0 && size_t(stars) < lines.size() ? lines[size_t(stars)] : std::string();
    };
    // An empty list leaves the label's own text alone, whereas a list that is too short blanks it.
    if (TitleText && !titles.empty()) TitleText->text = title(titles);
    if (farsiTitle && !farsiTitles.empty()) farsiTitle->text = title(farsiTitles);

    if (SceneObject* banner = e.findWithTag("Banner"))
        banner->setActive(false);
    else
        level::reportMissing(*this, "no scene object tagged \"Banner\" to hide");

    int32_t earned = 0;
    if (auto* manager = e.findObjectOfType<coinSavinManager>()) {
        manager->CoinDestroyCheck();
        earned = manager->collectedSinceLoad();
    } else {
        level::reportMissing(*this, "no coinSavinManager in the scene; the coins collected are not recorded");
    }
    auto earnedLine = [earned](Language language, const std::string& words) {
        // With 3 earned and the words "this level" this gives "+3 this level"; without words no
        // trailing space is left.
        return "+" + numberText(earned, language) + (words.empty() ? "" : " " + words);
    };
    if (EarnedText) EarnedText->text = earnedLine(Language::English, earnedWords);
    if (farsiEarned) farsiEarned->text = earnedLine(Language::Persian, farsiEarnedWords);

    const int n = e.activeSceneIndex();
    store.setInt(keys::levelOpen(n + 1), 1);
    // Equality also writes, so a first win with no stars still stores its 0. A later win with 2
    // stars leaves a stored 3 untouched.
    if (timer && stars >= store.getInt(keys::levelStars(n), 0)) store.setInt(keys::levelStars(n), stars);
}

// The two names select which kind of mover gets the zero speed, judged by the first object with
// the tag; if it has neither name, nothing changes.
void PopUpScript::FreezePlayers() { level::setSpeedOfTagged(*this, "Player", "Blue(GridManager)", "Blue Ray", 0); }

void PopUpScript::FreezeGuys() { level::setSpeedOfTagged(*this, "guys", "Guys", "Ray Guys", 0); }

}  // namespace zubo

using zubo::PopUpScript;

ZUBO_COMPONENT(PopUpScript, reg.field("popupPanel", &PopUpScript::popupPanel);
               reg.field("timeIcon", &PopUpScript::timeIcon); reg.field("CoinText", &PopUpScript::CoinText);
               reg.field("TimeText", &PopUpScript::TimeText); reg.field("farsiCoin", &PopUpScript::farsiCoin);
               reg.field("farsiTime", &PopUpScript::farsiTime); reg.field("TitleText", &PopUpScript::TitleText);
               reg.field("farsiTitle", &PopUpScript::farsiTitle); reg.field("titles", &PopUpScript::titles);
               reg.field("farsiTitles", &PopUpScript::farsiTitles); reg.field("EarnedText", &PopUpScript::EarnedText);
               reg.field("farsiEarned", &PopUpScript::farsiEarned);
               reg.field("earnedWords", &PopUpScript::earnedWords);
               reg.field("farsiEarnedWords", &PopUpScript::farsiEarnedWords);
               reg.field("playAgain", &PopUpScript::playAgain); reg.op("PopUp", &PopUpScript::PopUp);
               reg.op("FreezePlayers", &PopUpScript::FreezePlayers);
               reg.op("FreezeGuys", &PopUpScript::FreezeGuys))
