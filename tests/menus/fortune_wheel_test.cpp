/*
 * Plays a prize wheel through whole spins and checks what is stored, shown and logged. open()
 * starts the global controller, builds a scene whose eight sector states call their outcome
 * handler as they end, and presses the wheel's button; the tests then spin and let time pass. A
 * prize reaches the store at the draw and the labels when the state ends, so the moment of a check
 * matters. Values the wheel should find on opening go into the store before open(), and
 * nextDrawIs() comes right before the spin it is meant for.
 */
#include "menus/fortune_wheel.h"

#include "menu_fixture.h"
#include "platform/random.h"
#include "platform/saved_data.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

class Wheel : public MenuTest {
protected:
    // The wheel's panel; every sector state lasts `turn` seconds and calls its outcome at its end.
    FortuneWheel& open(int life = 10, float turn = 0.1f) {
        startGlobal(life);
        h.scene([turn](Engine& e) {
            // Listed in draw order: 1 gives the spin back, 2 pays a heart, 3 to 5 are empty, and
            // 6, 7 and 8 pay 5, 10 and 15 coins.
            std::vector<AnimationState> sectors = {
                stateOf("Retry Anim FW", turn, "AddChance"),      stateOf("+1 Hear Anim FW", turn, "AddHeart"),
                stateOf("Empty 1 Anim FW", turn, "Empty"),        stateOf("Empty 2 Anim FW", turn, "Empty"),
                stateOf("Empty 3 Anim FW", turn, "Empty"),        stateOf("+5 Coin Anim FW", turn, "AddCoin", {5}),
                stateOf("+10 Coin Anim FW", turn, "AddCoin", {10}), stateOf("+15 Coin Anim FW", turn, "AddCoin", {15})};
            auto& panel = playerOn(e, "Panel", controllerOf({{stateOf("Open Furtune Panle", 0.5f),
                                                               stateOf("Close Furtune Panle", 0.5f)}}));
            auto& o = e.create("Wheel");
            o.add<AnimationPlayer>().controller = controllerOf({sectors});
            auto& w = o.add<FortuneWheel>();
            w.FWanim = &panel;
            // Only the first entry spells out std::pair; the list's element type is deduced from
            // it and the braced entries are converted to it.
            for (auto [field, name] : {std::pair{&w.chancesTextFa, "chancesFa"}, {&w.chancesTextEn, "chancesEn"},
                                       {&w.coinTextFa, "coinFa"}, {&w.coinTextEn, "coinEn"},
                                       {&w.heartTextFa, "heartFa"}, {&w.heartTextEn, "heartEn"},
                                       {&w.statusFa, "statusFa"}, {&w.statusEn, "statusEn"}})
                *field = &labelOn(e, name);
        });
        h.frame();
        wheel().FortuneWheelButton();
        return wheel();
    }
    FortuneWheel& wheel() { return *h.object("Wheel").get<FortuneWheel>(); }
    AnimationPlayer& spinner() { return *h.object("Wheel").get<AnimationPlayer>(); }
    const std::string& text(const std::string& label) { return h.object(label).get<TextLabel>()->text; }
    int stored() { return h.store().getInt(keys::kWheelChances, 1); }
    // Seeds the draws so that the next spin draws `sector` first.
    void nextDrawIs(int sector) {
        // The search uses a generator of its own, so h.random() is not advanced. The probe has to
        // make the same range(1, 9) call as a spin's first draw; a sector that call cannot return
        // would loop forever. A spin never repeats the last sector, so after an earlier spin this
        // draw may be rejected.
        for (uint64_t seed = 1;; ++seed) {
            Random probe(seed);
            if (probe.range(1, 9) == sector) {
                h.random().seed(seed);
                return;
            }
        }
    }
};

TEST_F(Wheel, ANewPlayerHasOneSpin) {
    auto& w = open();
    EXPECT_EQ(text("chancesEn"), "1");
    EXPECT_TRUE(h.object("Panel").get<AnimationPlayer>()->isPlaying("Open Furtune Panle"));
    w.SpinTheWheel();
    w.SpinTheWheel();  // pressed twice quickly
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(text("chancesFa"), "۰");
    const int draw = w.lastDraw();
    h.seconds(0.5);
    spinner().clearPlayed();
    w.SpinTheWheel();  // no chance left
    EXPECT_TRUE(spinner().played().empty());
    EXPECT_EQ(w.lastDraw(), draw);
    EXPECT_EQ(stored(), draw == 1 ? 1 : 0);
}

TEST_F(Wheel, AThousandSpinsNeverRepeatASectorAndPayEachPrizeOnce) {
    h.store().setInt(keys::kWheelChances, 1000);
    auto& w = open(3);
    int previous = 0, retries = 0, coinsWon = 0, hearts = 0;
    int seen[9] = {};
    for (int spin = 0; spin < 1000; ++spin) {
        w.SpinTheWheel();
        const int draw = w.lastDraw();
        // As previous starts at 0, a first draw of 0 stops the test here, before it becomes index
        // -1 below.
        ASSERT_NE(draw, previous) << "spin " << spin;
        ASSERT_TRUE(spinner().isPlaying(FortuneWheel::kSectorStates[draw - 1]));
        EXPECT_EQ(h.log().lines().back().text, std::to_string(draw));
        ++seen[draw];
        retries += draw == 1;
        hearts += draw == 2;
        coinsWon += draw == 6 ? 5 : draw == 7 ? 10 : draw == 8 ? 15 : 0;
        previous = draw;
        h.seconds(0.15);  // the sector's state ends and shows its outcome
    }
    // An even spread gives 1000 / 8 = 125 per sector, so 60 leaves wide room for chance.
    for (int s = 1; s <= 8; ++s) EXPECT_GT(seen[s], 60) << "sector " << s;
    // 1000 chances less 1000 spins leaves just those the retry sector returned.
    EXPECT_EQ(stored(), retries);
    EXPECT_EQ(coins(), coinsWon);
    // Seven hearts take the count from 3 to 10; those won after that are dropped at the maximum.
    EXPECT_EQ(global().life, 10) << hearts << " hearts won from 3";
}

TEST_F(Wheel, TheRetrySectorGivesTheSpinBack) {
    h.store().setInt(keys::kWheelChances, 4);
    auto& w = open();
    nextDrawIs(1);
    w.SpinTheWheel();
    EXPECT_EQ(w.lastDraw(), 1);
    h.seconds(0.15);
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(w.chances, 4);
    EXPECT_EQ(text("chancesEn"), "4");
    EXPECT_EQ(text("statusEn"), "Try One More Time");
    EXPECT_EQ(text("statusFa"), "یه بار دیگه امتحان کن");
}

TEST_F(Wheel, APrizeIsStoredAtTheDrawAndShownOnceAtTheEnd) {
    setCoins(37);
    auto& w = open();
    nextDrawIs(7);
    w.SpinTheWheel();
    EXPECT_EQ(coins(), 47) << "stored before the wheel stops";
    EXPECT_EQ(text("statusEn"), "");
    h.seconds(0.15);
    // The end event calls AddCoin(10), which must only show the balance here: paying again would
    // give 57.
    EXPECT_EQ(coins(), 47);
    EXPECT_EQ(text("coinEn"), "47");
    EXPECT_EQ(text("statusEn"), "You Won 10 Coins");
    EXPECT_EQ(text("statusFa"), "ده تا سکه بردی");
}

TEST_F(Wheel, LeavingTheSceneMidSpinKeepsThePrize) {
    useSceneList();
    // The turn lasts 3 s, so the scene is gone before the state ends and calls AddHeart; the fifth
    // heart can only come from the draw itself.
    auto& w = open(4, 3);
    nextDrawIs(2);
    w.SpinTheWheel();
    h.engine().loadScene(0);
    h.frame();
    EXPECT_EQ(global().life, 5);
}

TEST_F(Wheel, OutcomeHandlersCalledDirectly) {
    setCoins(37);
    auto& w = open();
    // With no spin behind it the handler pays as well as shows: 37 + 10 = 47.
    w.AddCoin(10);
    EXPECT_EQ(coins(), 47);
    EXPECT_EQ(text("coinFa"), "۴۷");
    EXPECT_EQ(text("statusEn"), "You Won 10 Coins");
    w.AddCoin(3);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(text("statusEn"), "You Won 10 Coins") << "other amounts leave the status";

    w.AddHeart();  // hearts full
    EXPECT_EQ(text("statusEn"), "You Won One Heart");
    EXPECT_EQ(text("heartEn"), "10");
    EXPECT_EQ(global().life, 10);

    w.Empty();
    EXPECT_EQ(text("statusEn"), "Empty!");
    EXPECT_EQ(text("statusFa"), "ای بابا پوچ بود");
}

TEST_F(Wheel, SpinsAddedElsewhereAreNeverOverwritten) {
    auto& w = open();
    EXPECT_EQ(w.chances, 1);
    h.store().setInt(keys::kWheelChances, 3);  // the daily reward gave two more meanwhile
    nextDrawIs(3);
    // The spin must count down from the stored 3, not from the 1 in w.chances, which would
    // overwrite the two new spins with 0.
    w.SpinTheWheel();
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(text("chancesEn"), "2");
}

TEST_F(Wheel, ClosingWaitsForTheWheelToStop) {
    auto& w = open(10, 1);
    AnimationPlayer& panel = *h.object("Panel").get<AnimationPlayer>();
    w.SpinTheWheel();
    h.seconds(0.5);
    w.CloseFW();
    EXPECT_FALSE(panel.hasPlayed("Close Furtune Panle"));
    h.seconds(0.6);
    w.CloseFW();
    EXPECT_TRUE(panel.isPlaying("Close Furtune Panle"));
}

}  // namespace
