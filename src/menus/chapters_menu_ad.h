// The heart panel of the three level menus: one heart for 20 coins.
#pragma once

#include "platform/animation.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class ChaptersMenuAd : public Component {
public:
    Ref<AnimationPlayer> AdPanel;
    Ref<TextLabel> HeartAddedTextFa, HeartAddedTextEn;
    Ref<TextLabel> faCoinCount, enCoinCount;
    Ref<TextLabel> faHeartCount, enHeartCount;
    Ref<AudioPlayer> purchaseSound;

    void OpenAdPanel();
    void CloseAdPanel();
    void HeartPurchaseCheck();

private:
    void showCoinsAndHearts();
};

}  // namespace zubo
