// What the player hears, on the real content, through the host's sound
// output: every button taps; a win plays its melody and a star for each star
// the pop-up shows; a coin chimes; a loss (a character dies, the time runs
// out) sounds; every purchase with coins rings. Each sound is a recipe of the
// content, short, and silent with the sound setting off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/headless_run.h"
#include "core/coins.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "level/coin_script.h"
#include "level/in_level_ui.h"
#include "level/level_time_script.h"
#include "menus/chapters_menu_ad.h"
#include "menus/main_menu_animations.h"
#include "menus/sound_play_script.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "real_content.h"

using namespace zubo;

namespace {

using e2e::library;

// The host's sound output, as the window's mixer hears it: every clip asked
// for, one-shots included.
struct HeardSounds final : AudioSink {
    // Kept in the order asked for and not cleared when a scene changes, so a count covers the
    // whole life of one Game.
    std::vector<std::string> clips;
    void play(AudioPlayer&, const std::string& clip, float) override { clips.push_back(clip); }
    void playOneShot(AudioPlayer&, const std::string& clip) override { clips.push_back(clip); }
    void pause(AudioPlayer&) override {}
    void stop(AudioPlayer&) override {}
    int count(const std::string& clip) const { return int(std::count(clips.begin(), clips.end(), clip)); }
};

struct Game {
    HeadlessHost host;
    HeardSounds heard;
    Game() {
        // Provided before the first scene loads, so that what this scene asks for is heard as
        // well.
        host.engine().services().provide<AudioSink>(heard);
        host.engine().setSceneList(library().sceneEntries());
        EXPECT_TRUE(host.engine().loadSceneNow(0));
        // Tests write through GlobalControl::Instance as soon as the constructor returns, so the
        // main menu has to have set it up by the end of these frames.
        host.frames(3);
    }
    Engine& engine() { return host.engine(); }
    void open(int index) {
        EXPECT_TRUE(engine().loadSceneNow(index));
        host.frames(5);
    }
    // An empty string from the script runner means success; anything else is shown as the failure.
    // The assertion leaves this method alone, and the calling test goes on.
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    // The setting reads backwards: 1 is off.
    void soundOff() { GlobalControl::Instance->sound = 1; }
    // A character put where a piece is, as if it had slid there.
    void moveCharacterTo(const SceneObject& piece) {
        SceneObject* character = engine().findWithTag("Player");
        ASSERT_TRUE(character);
        character->transform().setPosition(piece.transform().position());
    }
    // Looked up at each call instead of stored, because open() loads another scene and a component
    // found earlier belongs to the one before.
    template <class T>
    T& only() {
        T* c = engine().findObjectOfType<T>();
        EXPECT_TRUE(c) << "no component of the asked type in scene " << engine().activeSceneIndex();
        return *c;
    }
};

// The events' sounds: short enough never to hold the player up.
TEST(Sounds, EveryEventSoundIsAShortRecipe) {
    for (const char* clip : {"button", "win", "star", "coin", "lose", "time up", "purchase"}) {
        auto it = library().sounds().find(clip);
        // An assertion, not an expectation, because the lines below read through the iterator.
        ASSERT_NE(it, library().sounds().end()) << clip;
        EXPECT_FALSE(it->second.loop) << clip;
        EXPECT_GT(it->second.length, 0.03f) << clip;
        EXPECT_LE(it->second.length, 1.6f) << clip;
    }
}

// Every button of every scene that does something taps first, through a
// player whose recipe exists.
TEST(Sounds, EveryButtonOfEverySceneTaps) {
    // A plain host without the recorder: nothing is clicked here, the test reads how each button
    // is wired.
    HeadlessHost host;
    host.engine().setSceneList(library().sceneEntries());
    for (size_t index = 0; index < library().sceneEntries().size(); ++index) {
        ASSERT_TRUE(host.engine().loadSceneNow(int(index)));
        for (Component* c : host.engine().components()) {
            auto* b = dynamic_cast<Button*>(c);
            // A button with no calls does nothing when clicked, so it owes no tap.
            if (!b || b->onClick.calls().empty()) continue;
            // The tap has to be the very first call: found further down the list, it would come
            // after the button had begun to act.
            const EventCall& first = b->onClick.calls().front();
            const auto* tap = dynamic_cast<const SoundPlayScript*>(first.target.get());
            // Stays null when the first call is not a SoundPlayScript or its object has no player;
            // the check below then fails before it reads the clip.
            const AudioPlayer* player = tap ? tap->object().get<AudioPlayer>() : nullptr;
            EXPECT_TRUE(player && first.operation == "PlaySound" && library().sounds().count(player->clip))
                << "scene " << index << " (" << library().sceneEntries()[index].name << "): button \""
                << b->object().name() << "\" makes no sound before it acts";
        }
    }
}

TEST(Sounds, AWinPlaysItsMelodyAndAStarForEachStarShown) {
    Game g;
    g.open(1);
    g.play("swipe right\nrealwait 1\nswipe down\nrealwait 4");
    EXPECT_EQ(g.heard.count("win"), 1);
    EXPECT_EQ(g.heard.count("star"), 3);
    auto win = std::find(g.heard.clips.begin(), g.heard.clips.end(), "win");
    // Compares the places of the first star and the first win. With no star the search would give
    // end() and pass, so the count above has to hold too.
    EXPECT_EQ(std::find(g.heard.clips.begin(), g.heard.clips.end(), "star") > win, true) << "the melody first";
}

TEST(Sounds, AWinWithNoStarsPlaysNoStar) {
    Game g;
    g.open(1);
    // One second is left, and the wait of 1.5 seconds between the two swipes uses it up, so the
    // level is won with the time already out.
    g.only<LevelTimeScript>().LevelTime = 1;
    g.play("swipe right\nrealwait 1.5\nswipe down\nrealwait 4");
    EXPECT_EQ(g.heard.count("win"), 1);
    EXPECT_EQ(g.heard.count("star"), 0);
}

TEST(Sounds, ABeatenBossPlaysTheWinMelody) {
    Game g;
    g.open(42);
    std::string line;
    // The stored solution becomes one script, a swipe and a wait for each entry: "right" adds
    // "swipe right" and "wait 1". The longer wait at the end leaves time for the win to sound.
    for (const std::string& s : library().readLevelAt(42).solution) line += "swipe " + s + "\nwait 1\n";
    g.play(line + "realwait 3");
    EXPECT_EQ(g.heard.count("win"), 1);
}

TEST(Sounds, ACoinChimesOnce) {
    Game g;
    g.open(5);
    coinScript& coin = g.only<coinScript>();
    g.moveCharacterTo(coin.object());
    // The character stays on the coin for all ten frames, so a chime repeated on each frame of
    // contact would show up as a count above 1.
    g.host.frames(10);
    EXPECT_EQ(g.heard.count("coin"), 1);
}

TEST(Sounds, ADeathOnSpikesSoundsTheLoss) {
    Game g;
    g.open(7);
    SceneObject* spikes = nullptr;
    // With several pieces of this name the last one is kept; any of them serves.
    for (SceneObject* o : g.engine().allObjects())
        if (o->name() == "Spikes") spikes = o;
    ASSERT_TRUE(spikes);
    g.moveCharacterTo(*spikes);
    g.host.frames(10);
    EXPECT_EQ(g.heard.count("lose"), 1);
}

TEST(Sounds, ACharacterOffTheBoardSoundsTheLoss) {
    Game g;
    g.open(1);
    SceneObject* character = g.engine().findWithTag("Player");
    ASSERT_TRUE(character);
    character->transform().setPosition({-3, 1, 0});
    g.host.frames(10);
    // At least one, not exactly one: the character stays off the board for all ten frames, and the
    // test does not limit how often the loss sounds.
    EXPECT_GE(g.heard.count("lose"), 1);
}

TEST(Sounds, TheTimeRunningOutSoundsOnce) {
    Game g;
    g.open(1);
    g.only<LevelTimeScript>().LevelTime = 2;
    // The clock waits for the first move: five idle seconds cost nothing, then 1.5 seconds after
    // the key take one of the two. The wait of 3 seconds below uses up the other.
    g.play("realwait 5\nkey right\nrealwait 1.5");
    EXPECT_EQ(g.heard.count("time up"), 0) << "a second is still left";
    g.play("realwait 3");
    EXPECT_EQ(g.heard.count("time up"), 1);
}

TEST(Sounds, EveryPurchaseWithCoinsRings) {
    Game g;
    // Enough for all four purchases below. The heard sounds are not cleared between them, so the
    // expected count climbs from 1 to 4.
    coins::add(g.host.store(), 2000);
    GlobalControl::Instance->life = 3;
    g.open(0);
    // Called directly and not through a button.
    g.only<MainMenuAnimations>().HeartPurchaseCheck();
    EXPECT_EQ(g.heard.count("purchase"), 1) << "a heart in the main menu";
    g.only<MainMenuAnimations>().AlaskaBuy();
    EXPECT_EQ(g.heard.count("purchase"), 2) << "a chapter";

    g.open(g.engine().sceneIndexOf("Chapter1LevelsMenu"));
    g.only<ChaptersMenuAd>().HeartPurchaseCheck();
    EXPECT_EQ(g.heard.count("purchase"), 3) << "a heart in a level menu";

    g.open(2);
    g.only<InLevelUI>().HintButtonAccept();
    EXPECT_EQ(g.heard.count("purchase"), 4) << "a hint";
}

TEST(Sounds, AFailedPurchaseDoesNotRing) {
    Game g;
    // The same 3 hearts as in the test above but no coins added, so it is the missing coins that
    // make these purchases fail.
    GlobalControl::Instance->life = 3;
    g.open(0);
    g.only<MainMenuAnimations>().HeartPurchaseCheck();
    g.only<MainMenuAnimations>().AlaskaBuy();
    g.open(2);
    g.only<InLevelUI>().HintButtonAccept();
    EXPECT_EQ(g.heard.count("purchase"), 0);
}

TEST(Sounds, WithTheSoundSettingOffNothingSounds) {
    Game g;
    coins::add(g.host.store(), 2000);
    GlobalControl::Instance->life = 3;
    // Set before the menu is opened again, so the scenes opened below all start with the setting
    // already off.
    g.soundOff();
    g.open(0);
    g.play("press Play\nrealwait 0.5");
    g.only<MainMenuAnimations>().HeartPurchaseCheck();
    g.open(5);
    g.moveCharacterTo(g.only<coinScript>().object());
    g.host.frames(10);
    g.only<LevelTimeScript>().LevelTime = 1;
    g.play("realwait 2");
    g.open(1);
    g.play("swipe right\nrealwait 1\nswipe down\nrealwait 4");
    std::vector<std::string> effects;
    // Searching backwards from position 0 can match at the very start alone, so this drops names
    // that begin with "music" and keeps the rest.
    for (const std::string& clip : g.heard.clips)
        if (clip.rfind("music", 0) != 0) effects.push_back(clip);
    // Compared as a whole list, so a failure prints the names of the clips that sounded.
    EXPECT_EQ(effects, std::vector<std::string>{}) << "music has a setting of its own";
}

}  // namespace
