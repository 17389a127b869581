/*
 * Sells hearts for coins from an animated panel. OpenAdPanel() opens it only when no heart is left
 * and refreshes the counts; HeartPurchaseCheck() either refuses with a message or gives a heart,
 * stores the reduced balance and redraws. Coins are read from the saved data and hearts from the
 * shared GlobalControl on each call, so no copy is kept here that could go stale.
 */
#include "menus/chapters_menu_ad.h"

#include "core/coins.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "menus/menu_content.h"
#include "menus/studio_settings.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

using menus::setTexts;

void ChaptersMenuAd::showCoinsAndHearts() {
    const int32_t coins = coins::balance(engine().services().store());
    setTexts(*this, faCoinCount, "faCoinCount", numberText(coins, Language::Persian), enCoinCount, "enCoinCount",
             numberText(coins, Language::English));
    // Without a GlobalControl the coins are still shown and the heart labels keep their text.
    if (GlobalControl* g = GlobalControl::Instance.get())
        setTexts(*this, faHeartCount, "faHeartCount", numberText(g->life, Language::Persian), enHeartCount,
                 "enHeartCount", numberText(g->life, Language::English));
}

void ChaptersMenuAd::OpenAdPanel() {
    GlobalControl* g = menus::globalControl(*this);
    // One remaining heart is enough to keep the panel shut: neither the animation nor the counts
    // run.
    if (!g || g->life > 0) return;
    menus::play(*this, AdPanel, "AdPanel", "HP Panel Animation open");
    showCoinsAndHearts();
}

void ChaptersMenuAd::CloseAdPanel() { menus::play(*this, AdPanel, "AdPanel", "HP Panel Animation Close"); }

void ChaptersMenuAd::HeartPurchaseCheck() {
    constexpr int kPrice = 20;
    GlobalControl* g = menus::globalControl(*this);
    if (!g) return;
    SavedData& store = engine().services().store();
    const int coins = coins::balance(store);
    const bool full = menus::heartsFull(*g);
    // Coins are tested before hearts, so with 19 coins and full hearts the message is about coins.
    // Exactly 20 is enough and leaves 0. Both refusals return with nothing stored.
    if (coins < kPrice) {
        setTexts(*this, HeartAddedTextFa, "HeartAddedTextFa", "سکه کافی نداری", HeartAddedTextEn, "HeartAddedTextEn",
                 "Not Enough Coin!");
    } else if (full) {
        setTexts(*this, HeartAddedTextFa, "HeartAddedTextFa", "قلب ها پر شده", HeartAddedTextEn, "HeartAddedTextEn",
                 "Hearts Are Full!");
    } else {
        g->GetHeart();
        // Works from the balance read at the top, so 50 coins become 30. A coin change made
        // between that read and this write would be overwritten.
        store.setInt(keys::kTotalCoins, coins - kPrice);
        menus::ringPurchase(*this, purchaseSound);
        // Comes after both changes, because it reads the coins and hearts afresh.
        showCoinsAndHearts();
        setTexts(*this, HeartAddedTextFa, "HeartAddedTextFa", "یه قلب اضافه شد", HeartAddedTextEn, "HeartAddedTextEn",
                 "You Got One Heart");
    }
}

}  // namespace zubo

using zubo::ChaptersMenuAd;

ZUBO_COMPONENT(ChaptersMenuAd,
               reg.field("AdPanel", &ChaptersMenuAd::AdPanel);
               reg.field("purchaseSound", &ChaptersMenuAd::purchaseSound);
               reg.field("HeartAddedTextFa", &ChaptersMenuAd::HeartAddedTextFa);
               reg.field("HeartAddedTextEn", &ChaptersMenuAd::HeartAddedTextEn);
               reg.field("faCoinCount", &ChaptersMenuAd::faCoinCount);
               reg.field("enCoinCount", &ChaptersMenuAd::enCoinCount);
               reg.field("faHeartCount", &ChaptersMenuAd::faHeartCount);
               reg.field("enHeartCount", &ChaptersMenuAd::enHeartCount);
               reg.op("OpenAdPanel", &ChaptersMenuAd::OpenAdPanel);
               reg.op("CloseAdPanel", &ChaptersMenuAd::CloseAdPanel);
               reg.op("HeartPurchaseCheck", &ChaptersMenuAd::HeartPurchaseCheck))
