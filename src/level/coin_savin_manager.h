// The level's list of coins and which of them were collected for good. A
// coin's position in `coins` is its number in the saved key.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class coinSavinManager : public Component {
public:
    std::vector<Ref<SceneObject>> coins;  // content
    int32_t levelCollectedCoin = 0;

    void start() override;
    // Remembers every listed coin that has been touched.
    void CoinDestroyCheck();
    // The listed coins touched since this load (those kept from an earlier
    // load were removed at the start).
    int32_t collectedSinceLoad() const;
    // Undo: the coins touched since this load are off the saved list and out
    // of the balance again (the replay that follows takes back those it keeps).
    void WithdrawSinceLoad();

private:
    int32_t thisLevel = 0;
    bool reported_ = false;
};

}  // namespace zubo
