/*
 * Pins the text of the saved keys, since a changed pattern would no longer find earlier saves, and
 * checks that coin changes start from the stored balance.
 */
#include "core/saved_keys.h"

#include <gtest/gtest.h>

#include "core/coins.h"
#include "harness.h"

using namespace zubo;

TEST(SavedKeys, LevelKeysFollowTheirPatterns) {
    EXPECT_EQ(keys::levelOpen(8), "8isLocked");
    EXPECT_EQ(keys::levelStars(23), "23star");
    EXPECT_EQ(keys::levelHint(23), "23help");
    EXPECT_EQ(keys::levelNoteSeen(23), "23noteSeen");
    EXPECT_EQ(keys::levelCoin(23, 0), "23coin01");
    EXPECT_EQ(keys::levelCoin(23, 12), "23coin121");
    // The coin's number stands before a closing 1, so coins 1 and 11 end in 11 and 111.
    EXPECT_NE(keys::levelCoin(5, 1), keys::levelCoin(5, 11));
    EXPECT_EQ(keys::levelCoin(5, 1), "5coin11");
    EXPECT_EQ(keys::levelCoin(5, 11), "5coin111");
}

TEST(SavedKeys, CoinChangesReadTheStoredBalance) {
    zubo::testing::Harness h;
    EXPECT_EQ(coins::balance(h.store()), 0);
    EXPECT_EQ(coins::add(h.store(), 20), 20);
    h.store().setInt(keys::kTotalCoins, 50);  // someone else paid out meanwhile
    EXPECT_EQ(coins::add(h.store(), -5), 45);
}
