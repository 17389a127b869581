// Buttons as a player reaches them, headless on the real content: Next from a
// result pop-up starts the next scene running (the bosses too), a panel that
// slides away takes no press, and a script presses a button by its name even
// where a panel shares the name.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "core/global_control.h"
#include "hosts/headless/headless_host.h"
#include "level/pop_up_script.h"
#include "platform/media.h"
#include "real_content.h"

using namespace zubo;

namespace {

// A level reached through the main menu, so the hearts live as in play.
void enter(HeadlessHost& host, int index) {
    host.engine().setSceneList(e2e::library().sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(0));
    host.frames(3);
    ASSERT_TRUE(host.engine().loadSceneNow(index));
    host.frames(5);
}

Button* buttonCalled(Engine& e, const std::string& name) {
    for (SceneObject* o : e.allObjects())
        if (o->name() == name && o->activeInHierarchy())
            if (auto* b = o->get<Button>()) return b;
    return nullptr;
}

}  // namespace

TEST(Buttons, NextFromTheResultPopUpStartsTheBossesRunning) {
    for (int index : {41, 62}) {  // the levels before the moving boss and the Halloween boss
        SCOPED_TRACE(index);
        HeadlessHost host;
        enter(host, index);
        SceneObject* pop = host.engine().find("PopUp");
        ASSERT_TRUE(pop && pop->get<PopUpScript>());
        pop->get<PopUpScript>()->PopUp();
        ASSERT_FLOAT_EQ(host.engine().time().timeScale, 0) << "the result pop-up freezes the level";
        ASSERT_EQ(app::runScript(host, "realwait 1\npress Next\nframes 3", "next"), "");
        EXPECT_EQ(host.engine().activeSceneIndex(), index + 1);
        EXPECT_FLOAT_EQ(host.engine().time().timeScale, 1);
        const double before = host.engine().time().time;
        host.run(0.5);
        EXPECT_GT(host.engine().time().time, before + 0.4) << "the fight runs";
    }
}

TEST(Buttons, ASwipeJustAfterResumePressesNothingOnThePanelSlidingAway) {
    HeadlessHost host;
    enter(host, 3);
    ASSERT_TRUE(GlobalControl::Instance);
    SceneObject* blue = host.engine().find("Blue Ray");
    ASSERT_TRUE(blue);
    const Vec3 start = blue->transform().position();
    for (const char* swipe : {"swipe right", "swipe left", "swipe up", "swipe down"}) {
        SCOPED_TRACE(swipe);
        ASSERT_EQ(app::runScript(host, std::string("press Pause\nrealwait 0.5\npress Resume\n") + swipe + "\nrealwait 1",
                                 "resume"),
                  "");
        EXPECT_EQ(GlobalControl::Instance->sound, 0) << "the Sound switch stays on";
        EXPECT_EQ(GlobalControl::Instance->vibration, 0) << "the Vibration switch stays on";
    }
    EXPECT_NE(blue->transform().position(), start) << "the swipes move the character";
}

TEST(Buttons, PressFindsTheButtonOfANameAndNamesTheCandidatesWhenItCannot) {
    HeadlessHost host;
    host.engine().setSceneList(e2e::library().sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(0));
    host.frames(3);
    // "Alaska Buy" is a panel and, inside it, its button.
    ASSERT_EQ(app::runScript(host, "press Alaska Buy", "menu"), "");
    Button* buy = buttonCalled(host.engine(), "Alaska Buy");
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->clicks, buy->interactable ? 1 : 0);

    host.engine().loadSceneNow("Twins", [](Engine& e) {
        for (const char* panel : {"Left", "Right"}) {
            auto& p = e.create(panel);
            e.create("Twice", &p).add<Button>();
        }
        e.create("Plain");
    });
    host.frame();
    const std::string twice = app::runScript(host, "press Twice", "twins");
    EXPECT_NE(twice.find("\"Twice\" names 2 buttons: \"Left/Twice\", \"Right/Twice\""), std::string::npos) << twice;
    const std::string plain = app::runScript(host, "press Plain", "twins");
    EXPECT_NE(plain.find("no active object \"Plain\" with a button (without one: \"Plain\"); the buttons here: \"Twice\""),
              std::string::npos)
        << plain;
}
