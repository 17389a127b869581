// One coin balance on the real menus, headless: after each way of earning or
// spending coins, every label that shows the balance, open or waiting to open,
// reads what the store holds at that frame (a panel opened before the change
// included), in both languages' digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_run.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "platform/media.h"
#include "platform/numerals.h"
#include "real_content.h"
#include "tools/device_simulators.h"

using namespace zubo;

namespace {

// Base names only: stale() adds " En" or " Fa" to each, so one entry covers a label in both
// languages. A balance label whose name is not listed here goes unchecked.
const char* const kBalances[] = {"Menu Coins", "Chapter Coins", "Shop Coins", "Wheel Coins", "Heart Coins"};

struct Game {
    HeadlessHost host;
    // Declared after host because its initializer takes host.log(), and members are built in
    // declaration order.
    tools::DeviceSimulators device{"", host.log()};
    Game() {
        device.provide(host.engine().services());
        // Ties the simulated devices to the host's frames, so an ad moves on while a script waits.
        // The lambda holds this, so a Game must stay where it was built.
        host.onFrame = [this](double dt) { device.advance(dt); };
        host.engine().setSceneList(e2e::library().sceneEntries());
    }
    // A failed ASSERT here leaves only play(), not the test that called it, so later checks still
    // run and may fail in turn.
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    int stored() { return host.store().getInt(keys::kTotalCoins, 0); }

    // Every balance label of the scene that does not read the stored balance.
    std::vector<std::string> stale() {
        std::vector<std::string> out;
        int found = 0;
        for (SceneObject* o : host.engine().allObjects())
            for (const char* name : kBalances)
                for (auto [suffix, language] : {std::pair{" En", Language::English}, {" Fa", Language::Persian}}) {
                    if (o->name() != std::string(name) + suffix) continue;
                    ++found;
                    const std::string want = numberText(stored(), language);
                    if (o->get<TextLabel>()->text != want)
                        out.push_back(o->name() + " reads " + o->get<TextLabel>()->text + ", the store " + want);
                }
        // Without this a scene with no balance label would give an empty list and pass. One label
        // found is enough to satisfy it.
        if (found == 0) out.push_back("no balance label in " + host.engine().activeSceneName());
        return out;
    }
};

using Stale = std::vector<std::string>;

}  // namespace

TEST(CoinBalance, EveryLabelReadsTheStoreAfterEachGainAndPurchase) {
    Game g;
    // The store is filled before the first scene loads, so the opening check already expects 345.
    g.host.store().setInt(keys::kTotalCoins, 345);
    g.host.store().setInt(keys::kLife, 5);
    g.host.store().setInt(keys::kWheelChances, 4);
    ASSERT_TRUE(g.host.engine().loadSceneNow(0));
    g.play("frames 3");
    EXPECT_EQ(g.stale(), Stale{}) << "the main menu shows the balance";

    // The shop stays open while an ad pays 20 coins.
    g.play("realwait 0.5");
    g.device.consent.answer(false);
    g.play("realwait 3\npress Shop\nrealwait 0.5\npress Shop Ad Coins\nrealwait 5.2");
    ASSERT_TRUE(g.device.ads.adShowing());
    g.device.ads.closeAd();
    g.play("frames 2");
    ASSERT_EQ(g.stored(), 365);
    EXPECT_EQ(g.stale(), Stale{}) << "after the rewarded coins";

    // The heart costs 5 coins here: 365 becomes 360.
    g.play("press Shop Buy Heart\nframes 2");
    ASSERT_EQ(g.stored(), 360);
    EXPECT_EQ(g.stale(), Stale{}) << "after a heart bought in the shop";

    g.play("press Shop Back\nrealwait 0.5\npress Wheel Button\nrealwait 0.5");
    // Four spins use up the four chances stored at the start. The prizes are not asserted, only
    // that the labels follow the store, both just after the press and once the wait is over.
    for (int spin = 0; spin < 4; ++spin) {
        g.play("press Spin\nframes 2");
        EXPECT_EQ(g.stale(), Stale{}) << "at the draw of spin " << spin;
        g.play("realwait 3.5");
        EXPECT_EQ(g.stale(), Stale{}) << "after spin " << spin;
    }
    g.play("press Wheel Close\nrealwait 0.5");

    // Used only in the failure message; the size of the reward is not checked.
    const int before = g.stored();
    g.play("press Daily Reward\nframes 2");
    EXPECT_EQ(g.stale(), Stale{}) << "after the daily reward (" << g.stored() - before << " coins)";

    // Written straight to the store, past the game's own ways of earning. It also gives a known
    // sum after the spins and the reward: 320 less 300 for the chapter leaves the 20 asserted
    // below.
    g.host.store().setInt(keys::kTotalCoins, 320);
    g.play("frames 1");
    EXPECT_EQ(g.stale(), Stale{}) << "a change from anywhere shows at the next frame";
    g.play("press Play\nrealwait 0.5\npress Chapter 2\nrealwait 0.5\npress Alaska Buy\nframes 5");
    ASSERT_EQ(g.host.engine().activeSceneName(), "Chapter2LevelsMenu");
    ASSERT_EQ(g.stored(), 20);
    EXPECT_EQ(g.stale(), Stale{}) << "in the level menu the chapter bought opens";

    // With no hearts left, pressing the level leads to the heart offer, where a heart takes the
    // remaining 20 coins.
    GlobalControl::Instance->life = 0;
    g.play("press Level 1\nrealwait 0.5\npress Heart Buy\nframes 2");
    ASSERT_EQ(g.stored(), 0);
    EXPECT_EQ(g.stale(), Stale{}) << "after a heart bought in the level menu";
}
