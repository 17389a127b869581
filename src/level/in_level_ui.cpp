/*
 * Runs the level's pause, retry, quit, hint and help panels and its sound and vibration switches.
 * Pause, retry and quit share one frozen clock: the first to open remembers the time scale and the
 * last to close restores it, unless the level is won. Retrying and leaving both settle the
 * attempt's outcome before they load a scene, and the buttons check that outcome first, so that a
 * second press does not spend another heart or load over the first.
 */
#include "level/in_level_ui.h"

#include <string>

#include "core/coins.h"
#include "core/global_control.h"
#include "core/level_attempt.h"
#include "core/saved_keys.h"
#include "actors/actor_support.h"
#include "level/level_support.h"
#include "menus/language_script.h"
#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void InLevelUI::start() {
    if (vibre) vibre->setActive(actors::vibrationOn());
    if (sound) sound->setActive(actors::soundOn());
}

// A panel left unset is reported by its field name and skipped, so the rest of the button's work
// still runs.
void InLevelUI::show(const Ref<SceneObject>& o, const char* field, bool shown) {
    if (o)
        o->setActive(shown);
    else
        level::reportMissing(*this, std::string(field) + " is not set");
}

void InLevelUI::play(const Ref<AnimationPlayer>& player, const char* field, const char* state) {
    if (player)
        player->Play(state);
    else
        level::reportMissing(*this, std::string(field) + " is not set; \"" + state + "\" is not played");
}

void InLevelUI::freeze(bool& panelOpen) {
    // The scale is saved only while all three panels are closed; saved later, it would be the 0
    // set below and the level would stay frozen. Example: pause opens at scale 1 and saves 1, then
    // quit opens on top and the saved 1 is kept.
    if (!pauseOpen_ && !retryOpen_ && !quitOpen_) scaleBefore_ = time().timeScale;
    panelOpen = true;
    engine().setTimeScale(0);
}

void InLevelUI::unfreeze(bool& panelOpen) {
    panelOpen = false;
    // Closing quit while pause is still open leaves the clock at 0; closing pause after that
    // restores the saved scale. After a win the scale is left as it is.
    if (pauseOpen_ || retryOpen_ || quitOpen_ || attempt::outcome(*this) == AttemptOutcome::Won) return;
    engine().setTimeScale(scaleBefore_);
}

// A win does not count as ended here, so retry and the way to the level menu still work after it.
bool InLevelUI::attemptEnded() const {
    const AttemptOutcome done = attempt::outcome(*this);
    return done == AttemptOutcome::Lost || done == AttemptOutcome::Left;
}

void InLevelUI::VibrateButton() {
    GlobalControl* g = GlobalControl::Instance.get();
    if (!g) {
        level::reportMissing(*this, "no GlobalControl holds the vibration setting");
        return;
    }
    // Zero is the state in which the `vibre` object is shown: 0 becomes 1 and hides it, any other
    // value becomes 0 and shows it. SoundButton follows the same rule.
    g->vibration = g->vibration != 0 ? 0 : 1;
    show(vibre, "vibre", g->vibration == 0);
}

void InLevelUI::SoundButton() {
    GlobalControl* g = GlobalControl::Instance.get();
    if (!g) {
        level::reportMissing(*this, "no GlobalControl holds the sound setting");
        return;
    }
    g->sound = g->sound != 0 ? 0 : 1;
    show(sound, "sound", g->sound == 0);
}

// Walks the panel's whole tree with its own stack, the panel itself included, and switches each
// Button found. Resume and retry-cancel close their panels by animation, not by deactivating them,
// so without this the buttons would stay interactable on a closed panel.
void InLevelUI::takeInput(const Ref<AnimationPlayer>& panel, bool takes) {
    if (!panel) return;
    std::vector<Transform*> todo{&panel->transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        if (auto* b = t->object().get<Button>()) b->interactable = takes;
        for (Transform* c : t->children()) todo.push_back(c);
    }
}

void InLevelUI::PauseButton() {
    // The last close switched these buttons off, so each opening has to switch them on again.
    takeInput(pausePanelAnimator, true);
    play(pausePanelAnimator, "pausePanelAnimator", "Puse Open Animation");
    freeze(pauseOpen_);
    const int32_t balance = coins::balance(engine().services().store());
    if (coinsFarsi) coinsFarsi->text = numberText(balance, Language::Persian);
    if (coinsEnglish) coinsEnglish->text = numberText(balance, Language::English);
}

void InLevelUI::ResumeButton() {
    takeInput(pausePanelAnimator, false);
    play(pausePanelAnimator, "pausePanelAnimator", "Puse Close Animation");
    unfreeze(pauseOpen_);
    if (HelpPanel) HelpPanel->setActive(false);
}

void InLevelUI::RetryButton() {
    takeInput(refreshPanel, true);
    play(refreshPanel, "refreshPanel", "Refresh Panel Open");
    freeze(retryOpen_);
}

void InLevelUI::RetryCancelButton() {
    takeInput(refreshPanel, false);
    play(refreshPanel, "refreshPanel", "Refresh Panel Close");
    unfreeze(retryOpen_);
}

// Returns false only when there is no heart to spend, which tells the caller to play its "not
// enough" note. True also covers a restart already under way and a missing GlobalControl, which is
// reported here.
bool InLevelUI::restart() {
    // A second press before the load (or a retry on top of the card's) would spend a second heart.
    if (restarting_) return true;
    GlobalControl* g = GlobalControl::Instance.get();
    if (!g) {
        level::reportMissing(*this, "no GlobalControl to take a heart from; the level is not restarted");
        return true;
    }
    // Checked before anything changes, so a refused retry leaves the attempt undecided and the
    // level playable.
    if (g->life <= 0) return false;
    restarting_ = true;
    attempt::decide(*this, AttemptOutcome::Left);
    g->LoseHeart();
    level::reloadLevel(*this);
    return true;
}

void InLevelUI::RetryAcceptButton() {
    // A loss, a quit or a retry in this frame already restarts or leaves the
    // level: a retry on top of it would spend a second heart.
    if (attemptEnded() || restart()) return;
    SceneObject* panel = engine().find("Panel Not Enough (Heart)");
    AnimationPlayer* anim = panel ? panel->get<AnimationPlayer>() : nullptr;
    if (anim)
        anim->Play("Not Enough Animation");
    else
        level::reportMissing(*this, "no active scene object named \"Panel Not Enough (Heart)\" with an animation player");
}

void InLevelUI::PlayAgainButton() {
    if (attemptEnded() || restart()) return;
    AnimationPlayer* anim = playAgainNote ? playAgainNote->get<AnimationPlayer>() : nullptr;
    if (anim)
        anim->Play("Not Enough Animation");
    else
        level::reportMissing(*this, "playAgainNote is not an object with an animation player");
}

// Shares QuitPanel with LevelsButton. leaveToLevels_ records which of the two asked, and the
// accept and cancel handlers read it.
void InLevelUI::QuitButton() {
    leaveToLevels_ = false;
    freeze(quitOpen_);
    show(QuitPanel, "QuitPanel", true);
    if (HelpPanel) HelpPanel->setActive(false);
    LanguageScript::SetLanguageStatic();
}

void InLevelUI::leave(bool toLevels) {
    // Leaving ends the attempt: a loss due in this frame must not spend a heart
    // and send the player back into the level.
    attempt::decide(*this, AttemptOutcome::Left);
    // Leaving does not pass through unfreeze(), so a scale of 0 from an open panel has to be
    // lifted here.
    engine().setTimeScale(1);
    const std::string menu = toLevels ? actors::chapterMenuFor(engine().activeSceneIndex()) : std::string();
    // Empty both when quitting outright and when no chapter menu is returned for this scene;
    // either way scene 0 is loaded.
    if (menu.empty())
        engine().loadScene(0);
    else
        engine().loadScene(menu);
}

void InLevelUI::QuitButtonAccept() { leave(leaveToLevels_); }

void InLevelUI::QuitButtonCancel() {
    show(QuitPanel, "QuitPanel", false);
    unfreeze(quitOpen_);
    // Asked from the pause card, which made way for the question: it comes back.
    if (pauseOpen_ && !leaveToLevels_) play(pausePanelAnimator, "pausePanelAnimator", "Puse Open Animation");
}

void InLevelUI::LevelsButton() {
    // Already restarting or leaving: a second way out would load over it.
    if (attemptEnded()) return;
    // With an attempt not yet played, or one already won, the question is skipped and the level is
    // left at once.
    if (!attempt::played(*this) || attempt::outcome(*this) == AttemptOutcome::Won) {
        leave(true);
        return;
    }
    leaveToLevels_ = true;
    freeze(quitOpen_);
    show(QuitPanel, "QuitPanel", true);
    if (HelpPanel) HelpPanel->setActive(false);
    LanguageScript::SetLanguageStatic();
}

void InLevelUI::HintButton() {
    const int n = engine().activeSceneIndex();
    // The purchase is kept per scene index: a saved 1 opens the help directly, anything else leads
    // to the offer.
    if (engine().services().store().getInt(keys::levelHint(n), 0) == 1)
        show(HelpPanel, "HelpPanel", true);
    else
        show(HintPanel, "HintPanel", true);
    LanguageScript::SetLanguageStatic();
}

void InLevelUI::HintButtonAccept() {
    // Too late once the level is lost or left: there is no board left to show it on.
    if (attemptEnded()) return;
    SavedData& store = engine().services().store();
    // A balance equal to kHintPrice is enough and drops to 0.
    if (coins::balance(store) < kHintPrice) {
        AnimationPlayer* anim = notEnoughCoins ? notEnoughCoins->get<AnimationPlayer>() : nullptr;
        if (anim)
            anim->Play("Not Enough Animation");
        else
            level::reportMissing(*this, "notEnoughCoins is not an object with an animation player");
        return;
    }
    coins::add(store, -kHintPrice);
    store.setInt(keys::levelHint(engine().activeSceneIndex()), 1);
    menus::ringPurchase(*this, purchaseSound);
    // The hint shows on the board from where the characters stand (the
    // advisor's arrows): back to the level as it was, nothing restarted.
    show(HintPanel, "HintPanel", false);
    takeInput(pausePanelAnimator, false);
    unfreeze(pauseOpen_);
}

void InLevelUI::HintButtonCancel() { show(HintPanel, "HintPanel", false); }

void InLevelUI::HelpCloseButton() {
    show(HelpPanel, "HelpPanel", false);
    takeInput(pausePanelAnimator, false);
    // Closing the help also ends the pause, so the clock runs again unless the retry or quit panel
    // is open or the level is won.
    unfreeze(pauseOpen_);
}

// Works on the speed of the tagged objects alone and leaves the time scale as it is;
// DiactivePlayer is the counterpart that passes 0.
void InLevelUI::ActivePlayer() {
    level::setSpeedOfTagged(*this, "Player", "Blue(GridManager)", "Blue Ray", kPlayerSpeed);
}

void InLevelUI::DiactivePlayer() { level::setSpeedOfTagged(*this, "Player", "Blue(GridManager)", "Blue Ray", 0); }

}  // namespace zubo

using zubo::InLevelUI;

// The quoted names are the keys the fields and ops are registered under, odd spellings included.
// Renaming one breaks whatever refers to it by that name.
ZUBO_COMPONENT(InLevelUI, reg.field("pausePanelAnimator", &InLevelUI::pausePanelAnimator);
               reg.field("refreshPanel", &InLevelUI::refreshPanel);
               reg.field("inLevelPanel", &InLevelUI::inLevelPanel); reg.field("QuitPanel", &InLevelUI::QuitPanel);
               reg.field("HelpPanel", &InLevelUI::HelpPanel); reg.field("HintPanel", &InLevelUI::HintPanel);
               reg.field("notEnoughCoins", &InLevelUI::notEnoughCoins); reg.field("vibre", &InLevelUI::vibre);
               reg.field("sound", &InLevelUI::sound); reg.field("coinsEnglish", &InLevelUI::coinsEnglish);
               reg.field("coinsFarsi", &InLevelUI::coinsFarsi);
               reg.field("purchaseSound", &InLevelUI::purchaseSound);
               reg.field("playAgainNote", &InLevelUI::playAgainNote);
               reg.op("VibrateButton", &InLevelUI::VibrateButton); reg.op("SoundButton", &InLevelUI::SoundButton);
               reg.op("PauseButton", &InLevelUI::PauseButton); reg.op("ResumeButton", &InLevelUI::ResumeButton);
               reg.op("RetryButton", &InLevelUI::RetryButton);
               reg.op("RetryCancelButton", &InLevelUI::RetryCancelButton);
               reg.op("RetryAcceptButton", &InLevelUI::RetryAcceptButton);
               reg.op("QuitButton", &InLevelUI::QuitButton);
               reg.op("QuitButtonAccept", &InLevelUI::QuitButtonAccept);
               reg.op("QuitButtonCancel", &InLevelUI::QuitButtonCancel);
               reg.op("LevelsButton", &InLevelUI::LevelsButton);
               reg.op("HintButton", &InLevelUI::HintButton);
               reg.op("HintButtonAccept", &InLevelUI::HintButtonAccept);
               reg.op("HintButtonCancel", &InLevelUI::HintButtonCancel);
               reg.op("HelpCloseButton", &InLevelUI::HelpCloseButton);
               reg.op("PlayAgainButton", &InLevelUI::PlayAgainButton);
               reg.op("ActivePlayer", &InLevelUI::ActivePlayer);
               reg.op("DiactivePlayer", &InLevelUI::DiactivePlayer))
