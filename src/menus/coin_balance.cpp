/*
 * Rewrites the labels from the stored balance on enabling and in every late update, keeping no
 * copy of its own; one language's label may be left unset.
 */
#include "menus/coin_balance.h"

#include "core/coins.h"
#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"

namespace zubo {

void CoinBalance::onEnable() { show(); }

void CoinBalance::lateUpdate() { show(); }

void CoinBalance::show() {
    if (!en && !fa) {
        // show() runs every frame, so the flag limits this report to one.
        if (!reported_) menus::reportMissing(*this, "en and fa");
        reported_ = true;
        return;
    }
    const int coins = coins::balance(engine().services().store());
    if (en) en->text = numberText(coins, Language::English);
    if (fa) fa->text = numberText(coins, Language::Persian);
}

}  // namespace zubo

using zubo::CoinBalance;

ZUBO_COMPONENT(CoinBalance,
               reg.field("en", &CoinBalance::en);
               reg.field("fa", &CoinBalance::fa))
