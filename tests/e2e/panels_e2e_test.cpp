// An open panel dims the scene behind it, and the dimmed scene takes no taps:
// what shows under the veil cannot open a second panel over the first or act
// behind the player's back.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "core/global_control.h"
#include "hosts/headless/headless_host.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "real_game.h"

using namespace zubo;

namespace {

using e2e::library;

struct Game : e2e::RealGame {
    Game() {
        GlobalControl::Instance->life = 3;  // so that the heart button opens its panel
    }
};

TEST(Panels, TheMainMenusHeartButtonIsDimmedUnderAnOpenPanel) {
    Game g;
    g.play("tap 940 1830\nrealwait 0.6");
    ASSERT_EQ(g.state("Heart Panel"), "HP Panel Animation open") << "the heart button opens its panel";
    g.play("press Heart Close\nrealwait 0.6\npress Settings\nrealwait 0.6\ntap 940 1830\nrealwait 0.6");
    EXPECT_NE(g.state("Heart Panel"), "HP Panel Animation open") << "not over the settings";
}

TEST(Panels, ALevelsButtonsAreDimmedUnderThePausePanel) {
    Game g;
    g.open(3);
    g.play("tap 110 1790\nrealwait 0.6");
    ASSERT_EQ(g.state("Pause Panel"), "Puse Open Animation");
    g.play("tap 110 1790\nrealwait 0.6\ntap 540 150\nrealwait 0.6");
    EXPECT_EQ(g.state("Pause Panel"), "Puse Open Animation");
    EXPECT_FLOAT_EQ(g.host.engine().time().timeScale, 0);
    EXPECT_EQ(g.host.engine().activeSceneIndex(), 3) << "the level menu's button under the veil";
}

// The dim of the pop-up `card`: shown, and the size of the screen whatever the card's pop.
void expectDimUnder(Game& g, const std::string& card) {
    SceneObject* dim = nullptr;
    for (SceneObject* o : g.host.engine().allObjects())
        if (o->name() == "Dim" && o->transform().parent() && o->transform().parent()->object().name() == card)
            dim = o;
    ASSERT_TRUE(dim && dim->activeInHierarchy()) << card;
    EXPECT_NEAR(dim->transform().lossyScale().x, 1, 1e-3) << card;
    EXPECT_NEAR(dim->transform().lossyScale().y, 1, 1e-3) << card;
}

TEST(Panels, TheResultPopUpDimsTheLevelBehindIt) {
    Game g;
    g.open(1);
    g.play("swipe right\nrealwait 1\nswipe down\nrealwait 3");
    expectDimUnder(g, "Result");
    g.play("tap 540 150\nrealwait 0.5");
    EXPECT_EQ(g.host.engine().activeSceneIndex(), 1) << "the level menu's button under the veil";
    g.play("press To Menu\nframes 2");
    EXPECT_NE(g.host.engine().activeSceneIndex(), 1) << "the pop-up's own way out";
}

TEST(Panels, ABeatenBossesPopUpDimsTheArenaBehindIt) {
    Game g;
    g.open(42);
    std::string line;
    for (const std::string& s : library().readLevelAt(42).solution) line += "swipe " + s + "\nwait 1\n";
    g.play(line + "realwait 3");
    expectDimUnder(g, "Boss Won");
}

}  // namespace
