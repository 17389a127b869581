// A rewarded ad's spin reaching the real wheel, linked as a scene file links it.
#include "menus/fortune_wheel.h"

#include "menu_fixture.h"
#include "platform/saved_data.h"
#include "platform/test_ads.h"
#include "services/velki_ad_manager.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

class RewardedSpin : public MenuTest {
protected:
    void SetUp() override {
        // timeSinceLastAd is static, so without this reset a value left by an earlier test would
        // carry over into this one.
        VelkiAdManager::timeSinceLastAd = 0;
        // Both services are registered before any scene is built, so they are in place when
        // VelkiAdManager starts.
        h.engine().services().provide<Advertising>(ads);
        h.engine().services().provide<Consent>(consent);
        consent.adsAllowed = true;
    }
    ScriptedAdvertising ads;
    ScriptedConsent consent;
};

TEST_F(RewardedSpin, ASpinRewardShowsOnTheWheelAndIsSpentByIt) {
    startGlobal(10);
    h.store().setInt(keys::kWheelChances, 2);
    h.scene([](Engine& e) {
        auto& wheelObject = e.create("Wheel");
        wheelObject.add<AnimationPlayer>().controller = controllerOf({{stateOf("Empty 1 Anim FW", 0.1f)}});
        auto& w = wheelObject.add<FortuneWheel>();
        w.chancesTextFa = &labelOn(e, "chancesFa");
        w.chancesTextEn = &labelOn(e, "chancesEn");
        w.statusFa = &labelOn(e, "statusFa");
        w.statusEn = &labelOn(e, "statusEn");
        auto& m = e.create("Ads").add<VelkiAdManager>();
        const FieldInfo* link = Registry::instance().find("VelkiAdManager")->field("fortuneWheel");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->set(m, Value(&wheelObject)), "");
    });
    h.frame();
    ads.finishInitialize();
    // Initialization is finished before the rewarded load. The null check below ends the test
    // before ad->earn() could dereference a missing ad.
    auto ad = ads.finishRewardedLoad();
    ASSERT_NE(ad, nullptr);
    auto& w = *h.object("Wheel").get<FortuneWheel>();
    w.FortuneWheelButton();
    h.object("Ads").get<VelkiAdManager>()->ShowRewardedAd(1);
    ad->earn();
    // One spin on top of the stored 2 makes 3. Store, field and label are read with no frame run
    // since earn(), so the reward has to reach all three at once.
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, -1), 3);
    EXPECT_EQ(w.chances, 3);
    EXPECT_EQ(h.object("chancesEn").get<TextLabel>()->text, "3");
    EXPECT_EQ(h.object("statusEn").get<TextLabel>()->text, "You Got One More Spin");

    w.SpinTheWheel();
    // A spin costs one chance, 3 down to 2, except on draw 1, where the count stays at 3. The
    // expected value is therefore worked out from the draw that was made.
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, -1), w.lastDraw() == 1 ? 3 : 2);
}

}  // namespace
