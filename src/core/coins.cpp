/*
 * Keeps the coin total in the saved store alone; a store without one counts as 0 coins.
 */
#include "core/coins.h"

#include "core/saved_keys.h"

namespace zubo::coins {

int balance(const SavedData& store) { return store.getInt(keys::kTotalCoins, 0); }

int add(SavedData& store, int amount) {
    int total = store.getInt(keys::kTotalCoins, 0) + amount;
    store.setInt(keys::kTotalCoins, total);
    return total;
}

}  // namespace zubo::coins
