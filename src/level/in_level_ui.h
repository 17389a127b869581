// The in-level menu: pause with the coin balance and the sound and vibration
// switches, retry for a heart, quit to the main menu, and the hint, bought
// once per level for 20 coins; and the result card's "Play again", which
// costs what a retry costs. Every operation is bound to a button.
//
// The pause and retry panels and the quit question freeze the game; closing
// one gives back the time scale that held before the first of them opened, and
// never unfreezes the game while another is still open or the level has been
// won.
//
// The quit question asks before leaving from the pause card (to the main menu)
// and from the level's Levels button (to the chapter's level menu) once the
// level has been played and not won.
#pragma once

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class InLevelUI : public Component {
public:
    static constexpr int kHintPrice = 20;
    static constexpr float kPlayerSpeed = 35;

    Ref<AnimationPlayer> pausePanelAnimator;
    Ref<AnimationPlayer> refreshPanel;
    Ref<SceneObject> inLevelPanel;
    Ref<SceneObject> QuitPanel;
    Ref<SceneObject> HelpPanel;
    Ref<SceneObject> HintPanel;
    Ref<SceneObject> notEnoughCoins;
    Ref<SceneObject> vibre;
    Ref<SceneObject> sound;
    Ref<TextLabel> coinsEnglish;
    Ref<TextLabel> coinsFarsi;
    Ref<AudioPlayer> purchaseSound;  // a hint bought
    Ref<SceneObject> playAgainNote;  // on the result card: says no heart is left; carries an animation player

    void start() override;

    void VibrateButton();
    void SoundButton();
    void PauseButton();
    void ResumeButton();
    void RetryButton();
    void RetryCancelButton();
    void RetryAcceptButton();
    void QuitButton();
    void QuitButtonAccept();
    void QuitButtonCancel();
    // The level's own way to its chapter's level menu: at once before the
    // first swipe and after a win, through the quit question otherwise.
    void LevelsButton();
    void HintButton();
    void HintButtonAccept();
    void HintButtonCancel();
    // The way through was opened from the pause card, which made way for it:
    // closing it goes back to the level.
    void HelpCloseButton();
    // The level again from its result card, for a heart as a retry; with no
    // heart left `playAgainNote` says so and the card stays.
    void PlayAgainButton();

    // Speed switches (events of the panels' animations in the content).
    void ActivePlayer();
    void DiactivePlayer();

private:
    void freeze(bool& panelOpen);
    void unfreeze(bool& panelOpen);
    void show(const Ref<SceneObject>& o, const char* field, bool shown);
    // A panel sliding away takes no input: its buttons wait until it opens again.
    static void takeInput(const Ref<AnimationPlayer>& panel, bool takes);
    void play(const Ref<AnimationPlayer>& player, const char* field, const char* state);
    // Lost, or restarted or left through this menu (a win leaves the menu usable).
    bool attemptEnded() const;
    // Ends the attempt as left and loads the main menu, or the chapter's level menu.
    void leave(bool toLevels);
    // A heart for the level again; false, changing nothing, with none left.
    bool restart();

    bool pauseOpen_ = false;
    bool retryOpen_ = false;
    bool quitOpen_ = false;
    bool leaveToLevels_ = false;  // what the open quit question leaves for
    float scaleBefore_ = 1;
    bool restarting_ = false;  // a restart is paid for and due at the end of this frame
};

}  // namespace zubo
