// The real menus, headless: a new player goes from the main menu through the
// chapter 1 level menu and its intro to level 1 for one heart; and each
// interface language shows only its own copies, in every panel.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "real_content.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "platform/animation.h"
#include "platform/media.h"
#include "tools/device_simulators.h"

using namespace zubo;

namespace {

using e2e::library;

// A whole game with simulated device services. The simulators are declared after the host because
// they use its log, and so they are also destroyed before it. The frame hook keeps a pointer to
// this object, so a Game must stay where it was built.
struct Game {
    HeadlessHost host;
    tools::DeviceSimulators device{"", host.log()};
    Game() {
        // The services are handed over before any scene is loaded, so scripts find them from their
        // first frame.
        device.provide(host.engine().services());
        host.onFrame = [this](double dt) { device.advance(dt); };
        host.engine().setSceneList(library().sceneEntries());
    }
    // Can be called again on the same game: the store is kept, and so are objects that outlive a
    // scene change, which the hearts test below relies on. The three frames let the scene's
    // scripts run before a test looks.
    void start(int scene = 0) {
        ASSERT_TRUE(host.engine().loadSceneNow(scene));
        host.frames(3);
    }
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    // Gives -1 when no GlobalControl is running, so that this is not taken for a player with 0
    // hearts.
    int hearts() { return GlobalControl::Instance ? GlobalControl::Instance->life : -1; }
};

// Only Latin letters count here. "7" and "03:32" may stand without a language tag, while "Level 7"
// may not.
bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// The object's own tag comes first, then those above it, and the nearest language tag wins. Other
// tags are passed over, and the result is empty when no language is found up to the root.
std::string languageOf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().tag() == "english" || t->object().tag() == "persian") return t->object().tag();
    return "";
}

// Texts a player can see that belong to `other` (by tag) or carry words with
// no language tag at all.
std::vector<std::string> foreignTexts(Engine& e, const std::string& wanted) {
    std::vector<std::string> out;
    for (Component* c : e.components()) {
        auto* t = dynamic_cast<TextLabel*>(c);
        if (!t || !t->isActiveAndEnabled() || t->text.empty()) continue;
        std::string lang = languageOf(t->object());
        // The order of these two checks matters. A number tagged with the other language gets past
        // both and is reported, because a visible copy of the wrong language is a fault even when
        // its text reads the same.
        if (lang == wanted) continue;
        if (lang.empty() && !hasLetters(t->text)) continue;  // numbers read the same in both
        out.push_back(t->object().name() + " (" + (lang.empty() ? "untagged" : lang) + "): " + t->text);
    }
    // The second pass finds things without text, such as a picture made for one language. It looks
    // at each object's own tag only, and leaves out objects that are already waiting to be
    // destroyed.
    for (SceneObject* o : e.allObjects())
        if (o->activeInHierarchy() && !o->destroyRequested() && !o->tag().empty() && o->tag() != wanted &&
            (o->tag() == "english" || o->tag() == "persian"))
            out.push_back(o->name() + " is shown");
    return out;
}

}  // namespace

TEST(MainMenu, ReachesLevelOneThroughTheLevelMenuForOneHeart) {
    // The intro's end and its skip button both start the level, once.
    for (const char* finish : {"realwait 5", "press Skip\nrealwait 4"}) {
        SCOPED_TRACE(finish);
        Game g;
        g.start();
        // Nothing was stored, so this is the heart count of a new player, and the 9 below is
        // measured against it.
        ASSERT_EQ(g.hearts(), 10);
        g.play("press Play\nrealwait 0.5\npress Chapter 1\nframes 3");
        ASSERT_EQ(g.host.engine().activeSceneName(), "Chapter1LevelsMenu");
        // Level 2 is locked for a new player: nothing happens, nothing is spent.
        g.play("press Level 2\nframes 3");
        EXPECT_EQ(g.host.engine().activeSceneName(), "Chapter1LevelsMenu");
        EXPECT_EQ(g.hearts(), 10);
        // The wait ends while the intro is still playing: the level menu must stay the active
        // scene until the video ends or is skipped.
        g.play("press Level 1\nrealwait 1");
        SceneObject* intro = g.host.engine().find("Intro");
        ASSERT_TRUE(intro);
        EXPECT_TRUE(intro->get<VideoPlayer>()->playing());
        EXPECT_EQ(g.host.engine().activeSceneName(), "Chapter1LevelsMenu");
        g.play(finish);
        EXPECT_EQ(g.host.engine().activeSceneIndex(), 1);
        EXPECT_EQ(g.hearts(), 9) << "exactly one heart for the start";
        // The long wait gives a second start time to happen, for example the video's own end
        // coming after a skip. It would show as 8 hearts.
        g.play("realwait 6");
        EXPECT_EQ(g.hearts(), 9);
    }
}

TEST(MainMenu, AHeartTapBeforeTheHeartsAreReadSaysNothingAboutThem) {
    Game g;
    g.host.store().setInt(keys::kLife, 4);
    // The scene is loaded without the frames that start() would run, so the tap on the next line
    // comes before the stored 4 has been read.
    ASSERT_TRUE(g.host.engine().loadSceneNow(0));
    g.play("press Heart Plus");
    SceneObject* full = g.host.engine().find("Hearts Full En");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->get<TextLabel>()->text, "") << "four hearts are not full";
    // After three frames the hearts are known, and the second tap must still not call them full.
    // The panel itself has to open all the same.
    g.play("frames 3\npress Heart Plus\nrealwait 0.6");
    EXPECT_EQ(full->get<TextLabel>()->text, "");
    EXPECT_EQ(g.host.engine().find("Heart Panel")->get<AnimationPlayer>()->currentState(), "HP Panel Animation open");
}

TEST(MainMenu, ShowsOnlyTheChosenLanguageInEveryPanel) {
    // The order matters: each panel is closed before the next one is opened from the main menu.
    // Every line is one step, because the loop below splits the text at the line breaks.
    const std::string panels =
        "press Play\nrealwait 0.5\npress Chapter 2\nrealwait 0.5\npress Alaska Close\npress Chapters Back\n"
        "realwait 0.5\npress Shop\nrealwait 0.5\npress Shop Buy Heart\npress Shop Back\nrealwait 0.5\n"
        "press Settings\nrealwait 0.5\npress Settings Back\nrealwait 0.5\npress About\nrealwait 0.5\n"
        "press About Back\nrealwait 0.5\npress Wheel Button\nrealwait 0.5\npress Spin\nrealwait 4\n"
        "press Wheel Close\nrealwait 0.5\npress Heart Plus\nrealwait 0.5\n";
    for (const char* language : {"persian", "english"}) {
        SCOPED_TRACE(language);
        Game g;
        // For English nothing is stored, so that round also covers a player who has never chosen a
        // language.
        if (std::string(language) == "persian") g.host.store().setString(keys::kLanguage, "persian");
        g.start();
        for (auto& t : foreignTexts(g.host.engine(), language)) ADD_FAILURE() << "at start: " << t;
        // Pressing through the panels writes results and counts; they stay in the language too.
        std::istringstream steps(panels);
        std::string line;
        while (std::getline(steps, line)) {
            // Each line runs as a script of its own, so the texts are also checked right after a
            // press, before the wait that follows it, and a failure names its step.
            g.play(line);
            for (auto& t : foreignTexts(g.host.engine(), language)) ADD_FAILURE() << "after " << line << ": " << t;
        }
        // Still scene 0: none of the presses led out of the main menu, so all the texts checked
        // were its own.
        EXPECT_EQ(g.host.engine().activeSceneIndex(), 0);
    }
}

TEST(MainMenu, ChoosingPersianInTheSettingsReloadsTheMenuInPersian) {
    Game g;
    g.start();
    g.play("press Settings\nrealwait 0.5\npress Persian Button\nframes 3");
    EXPECT_EQ(g.host.store().getString(keys::kLanguage), "persian");
    // This also means that the English button looked up below cannot carry the "english" tag
    // itself, or it would be listed here as shown.
    EXPECT_TRUE(foreignTexts(g.host.engine(), "persian").empty());
    SceneObject* english = g.host.engine().find("English Button");
    EXPECT_TRUE(english && english->activeInHierarchy()) << "the way back to English is offered";
}

TEST(LevelMenu, TheIntroShownLaterIsInTheChosenLanguageToo) {
    for (const char* language : {"persian", "english"}) {
        SCOPED_TRACE(language);
        Game g;
        if (std::string(language) == "persian") g.host.store().setString(keys::kLanguage, "persian");
        g.start();
        // Only three frames pass after the last press, so the intro is still up when its texts are
        // checked.
        g.play("press Play\nrealwait 0.5\npress Chapter 1\nframes 3\npress Level 1\nframes 3");
        // Without this check the loop below could pass on a menu where no intro had opened.
        ASSERT_TRUE(g.host.engine().find("Skip"));
        for (auto& t : foreignTexts(g.host.engine(), language)) ADD_FAILURE() << t;
    }
}

TEST(LevelMenu, OpenedFirstItReadsTheSavedHeartsAsTheMainMenuDoes) {
    Game g;
    g.host.store().setInt(keys::kLife, 7);
    // 212 seconds are 3 minutes and 32 seconds. The check below compares only "03:3", which leaves
    // room for the countdown to reach 03:30 while the scene starts.
    g.host.store().setInt(keys::kHeartCountdown, 212);
    g.start(g.host.engine().sceneIndexOf("Chapter2LevelsMenu"));
    EXPECT_EQ(g.hearts(), 7);
    EXPECT_EQ(g.host.engine().find("Hearts En")->get<TextLabel>()->text, "7");
    EXPECT_EQ(g.host.engine().find("Refill En")->get<TextLabel>()->text.substr(0, 4), "03:3");
    // The running control now holds 5 while 7 was stored at the start, so the last check can tell
    // which of the two controls lived on.
    g.host.engine().findObjectOfType<GlobalControl>()->life = 5;
    g.start(0);
    int controls = 0;
    // The objects are counted by hand because a lookup by type gives just one. A control that is
    // already marked for destruction is not counted.
    for (SceneObject* o : g.host.engine().allObjects())
        if (o->get<GlobalControl>() && !o->destroyRequested()) ++controls;
    EXPECT_EQ(controls, 1) << "the main menu's own is dropped for the one running";
    EXPECT_EQ(g.hearts(), 5);
}

// Where a row holds a piece both languages share (a tick box the game shows by
// one name, the hearts bar's "+"), Persian still reads it from the right.
TEST(Persian, TheTickBoxesAndTheHeartsBarReadFromTheRight) {
    for (const char* language : {"persian", "english"}) {
        SCOPED_TRACE(language);
        const bool fa = std::string(language) == "persian";
        Game g;
        g.host.store().setString(keys::kLanguage, language);
        // A missing object is placed far to the left, at -1e9, instead of being dereferenced.
        auto x = [&g](const std::string& name) {
            SceneObject* o = g.host.engine().find(name);
            return o ? o->transform().position().x : -1e9f;
        };
        // true when `first` stands left of `second`
        auto leftOf = [&x](const std::string& first, const std::string& second) { return x(first) < x(second); };
        const std::string suffix = fa ? " Fa" : " En";
        g.start();
        // One line checks both languages, as the expected value is fa itself: the tick must stand
        // left of its name in Persian and must not in English.
        EXPECT_EQ(leftOf("Sound Tick", "Sound Name" + suffix), fa);
        EXPECT_EQ(leftOf("Notification Tick Box", "Notifications Name" + suffix), fa);
        EXPECT_EQ(leftOf("Heart Plus", "Refill" + suffix), fa);
        // Together with the line above this fixes the whole row. In Persian it runs, from left to
        // right, plus, refill time, heart icon, so a reader starting at the right meets the icon
        // first.
        EXPECT_EQ(leftOf("Refill" + suffix, fa ? "Heart Icon Fa" : "Heart Icon"), fa);
        // Scene 3 is a level, so the same rule is now checked on the switches and the coins of its
        // pause panel.
        g.start(3);
        EXPECT_EQ(leftOf("Sound Mark", "Sound Switch Name" + suffix), fa);
        EXPECT_EQ(leftOf("Vibration Mark Box", "Vibration Switch Name" + suffix), fa);
        EXPECT_EQ(leftOf("Pause Coins" + suffix, fa ? "Pause Coin Fa" : "Pause Coin"), fa);
    }
}
