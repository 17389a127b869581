// The result pop-up on the object named "PopUp": the win freezes the game,
// shows a title for the stars won, the time used, the coin balance and the
// coins this level earned, offers the level again when it gave fewer than
// three stars, records the coins collected, opens the next level
// and keeps the best star count.
#pragma once

#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class PopUpScript : public Component {
public:
    Ref<SceneObject> popupPanel;  // hidden during play; carries the pop-up's animation player
    Ref<SceneObject> timeIcon;    // carries the level's LevelTimeScript
    Ref<TextLabel> CoinText;
    Ref<TextLabel> TimeText;
    Ref<TextLabel> farsiCoin;
    Ref<TextLabel> farsiTime;
    // The title by stars won: entry 0 for none, 3 for all three.
    Ref<TextLabel> TitleText;
    Ref<TextLabel> farsiTitle;
    std::vector<std::string> titles;
    std::vector<std::string> farsiTitles;
    // The coins collected in this attempt, as "+3" and the words after it
    // that say whose they are ("this level").
    Ref<TextLabel> EarnedText;
    Ref<TextLabel> farsiEarned;
    std::string earnedWords;
    std::string farsiEarnedWords;
    // The way to the level again: shown only when the win gave fewer than three stars.
    Ref<SceneObject> playAgain;

    // The win. Only the first outcome of an attempt counts: a win after a
    // loss, or a second win, does nothing.
    void PopUp();

    // Stop the characters (events of the pop-up animation).
    void FreezePlayers();
    void FreezeGuys();
};

}  // namespace zubo
