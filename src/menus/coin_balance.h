// Shows the coin balance as it is stored at the moment the frame is drawn.
// The panels write the balance when they open; a gain or a purchase made
// elsewhere meanwhile (a rewarded ad, the daily reward, the wheel) changes
// the stored balance only, so a copy written earlier would go stale.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class CoinBalance : public Component {
public:
    Ref<TextLabel> en, fa;  // the two language copies of one balance

    void onEnable() override;
    // Last before drawing: whatever changed the balance earlier in the frame is shown in it.
    void lateUpdate() override;

private:
    void show();
    bool reported_ = false;
};

}  // namespace zubo
