/*
 * Checks that coins are paid once, kept through a lost attempt and counted correctly on the result
 * pop-up. Each test builds a row of coins registered with the level's manager, moves a character
 * onto them and reads the balance and the per-coin keys. Those stored values outlive a reload,
 * while the coin objects and the earned count belong to a single load. Moving the player to the
 * border far below loses the attempt and triggers that reload.
 */
#include <gtest/gtest.h>

#include "level/border_script.h"
#include "level/coin_script.h"
#include "level_fixture.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

class LevelCoins : public LevelTest {
protected:
    // Coins 0..count-1 in a row at x = 2, 4, 6...; a player at the origin;
    // a border far below.
    // A player with a body sees what it overlaps from the first physics step.
    void coinLevel(int n, int count, Vec2 playerAt = {0, 0}, bool body = false) {
        // The builder runs again on each reload, after this function has returned, so its
        // arguments are captured by value. The manager is read inside it to get the one of the
        // current load.
        play(n, [this, count, playerAt, body](Engine& e) {
            auto* manager = coinManager;
            for (int i = 0; i < count; ++i) {
                auto& coin = area(e, "Coin" + std::to_string(i), {2.0f * float(i + 1), 0});
                // The first three parts disappear on collection; the fourth carries the burst and
                // has to stay active for it to be seen.
                for (int c = 0; c < 4; ++c) e.create("Part" + std::to_string(c), &coin);
                coin.transform().child(3)->object().add<ParticleEffect>();
                coin.add<AudioPlayer>().clip = "coin";
                coin.add<coinScript>();
                // The place in this list matches the number in the coin's name, which the tests
                // use to form its key.
                manager->coins.push_back(&coin);
            }
            auto& blue = character(e, "Blue", playerAt);
            if (body) blue.add<Body>().bodyType = BodyType::Kinematic;
            character(e, "Guy", {0, 3}, "guys");
            area(e, "Border", {0, -10}).add<BorderScript>().borderDeathTime = 0.5f;
        });
    }
    // Moves the character onto the coin and leaves it there; the two frames let the contact be
    // noticed.
    void touch(const std::string& who, int coin) {
        moveTo(who, {2.0f * float(coin + 1), 0});
        h.frames(2);
    }
    // Null once the coin is hidden, since only active objects are found.
    SceneObject* coin(int i) { return h.engine().find("Coin" + std::to_string(i)); }
    int balance() { return stored(keys::kTotalCoins, 0); }
};

TEST_F(LevelCoins, ACollectedCoinIsKeptThroughALossAndGoneOnTheNextLoad) {
    coinLevel(5, 3);
    touch("Blue", 1);
    EXPECT_EQ(balance(), 1);
    EXPECT_EQ(stored(keys::levelCoin(5, 1)), 1);
    EXPECT_EQ(coin(1)->get<AudioPlayer>()->started.size(), 1u);
    EXPECT_EQ(coin(1)->transform().child(3)->object().get<ParticleEffect>()->plays, 1);
    EXPECT_FALSE(coin(1)->transform().child(0)->object().activeSelf());
    EXPECT_TRUE(coin(1)->transform().child(3)->object().activeSelf());
    // The coin object lingers for about 0.75 s after the touch, then is hidden: still there after
    // 0.7 s, gone 0.1 s later.
    h.seconds(0.7);
    EXPECT_NE(coin(1), nullptr);
    h.seconds(0.1);
    EXPECT_EQ(coin(1), nullptr);  // hidden

    // Out of the field: the level restarts.
    moveTo("Blue", {0, -10});
    until([&] { return loads == 2; });
    ASSERT_EQ(loads, 2);
    h.frames(2);
    EXPECT_NE(coin(0), nullptr);
    // Its stored key keeps it away after the reload, while the untouched coins 0 and 2 return.
    EXPECT_EQ(coin(1), nullptr);
    EXPECT_NE(coin(2), nullptr);
    EXPECT_EQ(balance(), 1);
    touch("Blue", 2);
    EXPECT_EQ(balance(), 2);
    EXPECT_EQ(stored(keys::levelCoin(5, 2)), 1);
    EXPECT_EQ(stored(keys::levelCoin(5, 1)), 1);
    EXPECT_EQ(stored(keys::levelCoin(5, 0)), -99);
    EXPECT_EQ(errors(h.log()), 0);
}

TEST_F(LevelCoins, CoinKeysCarryTheLevelTheCoinsPlaceAndAOne) {
    // Twelve coins are needed to have one with a two-digit place. Coin 11 of level 5 gives 5,
    // coin, 11, 1; coin 1 gives 5, coin, 1, 1. The closing 1 is part of the key, so the two must
    // not be mixed up.
    coinLevel(5, 12);
    touch("Blue", 11);
    EXPECT_EQ(stored("5coin111"), 1);
    EXPECT_EQ(stored("5coin11"), -99);
    touch("Blue", 1);
    EXPECT_EQ(stored("5coin11"), 1);
    // The win records them again, unchanged.
    h.object("PopUp").get<PopUpScript>()->PopUp();
    // The manager's counter rises when the win records the coins again, but the balance must stay
    // at 2.
    EXPECT_EQ(h.object("Coins").get<coinSavinManager>()->levelCollectedCoin, 1 + 2 + 2);
    EXPECT_EQ(balance(), 2);
    // The pop-up names what this level earned beside the balance.
    EXPECT_EQ(h.object("EarnedText").get<TextLabel>()->text, "+2");
    EXPECT_EQ(h.object("farsiEarned").get<TextLabel>()->text, "+۲");
}

TEST_F(LevelCoins, ThePopUpCountsOnlyTheCoinsOfThisLoad) {
    coinLevel(5, 3);
    touch("Blue", 0);
    moveTo("Blue", {0, -10});  // lost: coin 0 is kept and gone on the next load
    until([&] { return loads == 2; });
    h.frames(2);
    touch("Blue", 2);
    h.object("PopUp").get<PopUpScript>()->PopUp();
    // The balance spans both loads, while the earned text counts only the coin taken since the
    // restart.
    EXPECT_EQ(balance(), 2);
    EXPECT_EQ(h.object("EarnedText").get<TextLabel>()->text, "+1");
}

TEST_F(LevelCoins, OnlyAPlayerCollectsAndOnlyOnce) {
    coinLevel(5, 1);
    touch("Guy", 0);
    EXPECT_EQ(balance(), 0);
    EXPECT_TRUE(coin(0)->get<coinScript>()->isActive);
    // Clears the coin so that the next contact is the player's alone.
    moveTo("Guy", {0, 3});
    touch("Blue", 0);
    moveTo("Blue", {0, 0});
    h.frames(2);
    touch("Blue", 0);  // back on it within 0.75 s
    EXPECT_EQ(balance(), 1);
    EXPECT_EQ(coin(0)->get<AudioPlayer>()->started.size(), 1u);
    EXPECT_EQ(coin(0)->transform().child(3)->object().get<ParticleEffect>()->plays, 1);
}

TEST_F(LevelCoins, WithSoundOffTheBurstStillPlays) {
    coinLevel(5, 1);
    // A flag of 1 means sound off.
    global().sound = 1;
    touch("Blue", 0);
    EXPECT_EQ(balance(), 1);
    EXPECT_TRUE(coin(0)->get<AudioPlayer>()->started.empty());
    EXPECT_EQ(coin(0)->transform().child(3)->object().get<ParticleEffect>()->plays, 1);
}

TEST_F(LevelCoins, ACollectedCoinUnderAPlayerAtTheStartIsNotPaidAgain) {
    // The coin counts as collected before the level loads, and the player starts right on it with
    // a body, so contact can come in the very first physics step. It must be hidden without
    // paying.
    h.store().setInt(keys::levelCoin(5, 0), 1);
    firstFrame = 0.1;  // physics steps in the very first frame
    coinLevel(5, 1, {2, 0}, true);
    h.frames(3);
    EXPECT_EQ(coin(0), nullptr);
    EXPECT_EQ(balance(), 0);
}

}  // namespace
