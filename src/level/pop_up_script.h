// The result pop-up on the object named "PopUp": the win freezes the game,
// shows the time used, the coin balance and the stars, records the coins
// collected, opens the next level and keeps the best star count.
#pragma once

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

    // The win. Only the first outcome of an attempt counts: a win after a
    // loss, or a second win, does nothing.
    void PopUp();

    // Stop the characters (events of the pop-up animation).
    void FreezePlayers();
    void FreezeGuys();
};

}  // namespace zubo
