/*
 * Keeps the saved record of a level's coins in step with the coin objects. At load the coins
 * already on record are destroyed; a touched coin then asks for a check that saves it, and a
 * withdrawal reverses the saves made since. Both find touched coins by their lowered isActive flag
 * and build the key from the position in `coins`, so reordering that list changes which coin a
 * saved key means.
 */
#include "level/coin_savin_manager.h"

#include <string>

#include "core/coins.h"
#include "core/saved_keys.h"
#include "level/coin_script.h"
#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void coinSavinManager::start() {
    // Later saves and withdrawals build their keys from this index.
    thisLevel = engine().activeSceneIndex();
    SavedData& store = engine().services().store();
    for (size_t i = 0; i < coins.size(); ++i) {
        SceneObject* coin = coins[i].get();
        if (!coin || store.getInt(keys::levelCoin(thisLevel, int(i)), 0) != 1) continue;
        engine().destroy(*coin);
    }
}

void coinSavinManager::CoinDestroyCheck() {
    SavedData& store = engine().services().store();
    for (size_t i = 0; i < coins.size(); ++i) {
        SceneObject* coin = coins[i].get();
        // A coin that start() asked to destroy was saved by an earlier load and must not count for
        // this one.
        if (!coin || coin->destroyRequested()) continue;
        auto* script = coin->get<coinScript>();
        if (!script) {
            if (!reported_) level::reportMissing(*this, "coins[" + std::to_string(i) + "] has no coinScript");
            reported_ = true;
            continue;
        }
        if (script->isActive) continue;
        store.setInt(keys::levelCoin(thisLevel, int(i)), 1);
        ++levelCollectedCoin;
    }
}

int32_t coinSavinManager::collectedSinceLoad() const {
    int32_t n = 0;
    for (const Ref<SceneObject>& c : coins) {
        const SceneObject* coin = c.get();
        if (!coin || coin->destroyRequested()) continue;
        if (const auto* script = coin->get<coinScript>(); script && !script->isActive) ++n;
    }
    return n;
}

void coinSavinManager::WithdrawSinceLoad() {
    SavedData& store = engine().services().store();
    for (size_t i = 0; i < coins.size(); ++i) {
        const SceneObject* coin = coins[i].get();
        if (!coin || coin->destroyRequested()) continue;
        const auto* script = coin->get<coinScript>();
        if (!script || script->isActive) continue;
        const std::string key = keys::levelCoin(thisLevel, int(i));
        // Only a coin this load saved was paid for by this load.
        if (store.getInt(key, 0) != 1) continue;
        // The key is cleared along with the deduction, so a second call finds 0 and takes nothing
        // more from the balance.
        store.setInt(key, 0);
        coins::add(store, -1);
    }
}

}  // namespace zubo

using zubo::coinSavinManager;

ZUBO_COMPONENT(coinSavinManager, reg.field("coins", &coinSavinManager::coins);
               reg.field("levelCollectedCoin", &coinSavinManager::levelCollectedCoin).range(0, 1000000);
               reg.op("CoinDestroyCheck", &coinSavinManager::CoinDestroyCheck);
               reg.op("WithdrawSinceLoad", &coinSavinManager::WithdrawSinceLoad))
