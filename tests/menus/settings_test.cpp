/*
 * Checks that the saved language decides which of two tagged sets of objects is shown, and that
 * the settings toggles flip their flags, ticks and music. settingsMenu builds a small menu, and
 * openMenu installs it as scene 0, so a language change that reloads the scene builds the same
 * menu again. The tests then press the panel's handlers and read the result from the store, the
 * global flags and the objects' visibility. Saved values have to be written before openMenu,
 * because the scene takes them up as it starts.
 */
#include "menus/language_script.h"
#include "menus/music_handler.h"
#include "menus/notification_script.h"

#include "menu_fixture.h"
#include "platform/saved_data.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

// The main menu as far as language and settings go: a title in both
// languages, the settings panel and its music.
void settingsMenu(Engine& e) {
    e.create("Language").add<LanguageScript>();
    e.create("TitleEn").setTag("english");
    e.create("TitleFa").setTag("persian");
    auto& later = e.create("LaterPanel");
    e.create("LaterEn", &later).setTag("english");
    e.create("LaterFa", &later).setTag("persian");
    // With the panel off, the language switch run at start passes over its two children. Both keep
    // the active state they were created with, so both appear when the panel is opened.
    later.setActive(false);

    auto& music = e.create("Music");
    music.add<AudioPlayer>().clip = "menu loop";
    music.get<AudioPlayer>()->loop = true;
    auto& mh = music.add<MusicHandler>();

    auto& panel = e.create("Settings");
    auto& ns = panel.add<NotificationScript>();
    ns.mh = &mh;
    ns.notifTick = &e.create("NotifTick", &panel);
    ns.soundTick = &e.create("SoundTick", &panel);
    ns.musicTick = &e.create("MusicTick", &panel);
    ns.vibreTick = &e.create("VibreTick", &panel);
    ns.englishButton = &e.create("EnglishButton", &panel);
    ns.persianButton = &e.create("PersianButton", &panel);
}

class Settings : public MenuTest {
protected:
    NotificationScript& openMenu() {
        useSceneList();
        startGlobal(10);
        // The list is copied, its first entry given the new builder, and the whole list set again.
        // Loading index 0 from then on runs settingsMenu.
        std::vector<SceneEntry> list = h.engine().sceneList();
        list[0].build = settingsMenu;
        h.engine().setSceneList(list);
        h.engine().loadSceneNow(0);
        h.frame();
        return panel();
    }
    NotificationScript& panel() { return *h.object("Settings").get<NotificationScript>(); }
    // Whether the object is shown, active or not.
    bool shown(const std::string& name) {
        // activeInHierarchy takes the parents into account, so LaterEn counts as hidden while
        // LaterPanel is off.
        for (SceneObject* o : h.engine().allObjects())
            if (o->name() == name) return o->activeInHierarchy();
        // Returning false alone would let an EXPECT_FALSE on a misspelt name pass, so a missing
        // object is also a failure.
        ADD_FAILURE() << "no object " << name;
        return false;
    }
};

TEST_F(Settings, WithNoLanguageSavedTheMenuIsEnglish) {
    openMenu();
    EXPECT_TRUE(shown("TitleEn"));
    EXPECT_FALSE(shown("TitleFa"));
    // The button of the language in use is hidden and only the other one is offered.
    EXPECT_FALSE(shown("EnglishButton"));
    EXPECT_TRUE(shown("PersianButton"));
}

TEST_F(Settings, ChoosingPersianReloadsTheMenuInPersian) {
    openMenu().Persian();
    EXPECT_EQ(h.store().getString(keys::kLanguage), "persian");
    h.frames(2);  // the load, then the new scene's start
    EXPECT_EQ(activeScene(), 0);
    EXPECT_FALSE(shown("TitleEn"));
    EXPECT_TRUE(shown("TitleFa"));
    EXPECT_TRUE(shown("EnglishButton"));
    EXPECT_FALSE(shown("PersianButton"));

    // The panel is looked up again because the reload built new objects; the reference returned by
    // openMenu belongs to the scene before.
    panel().English();
    h.frames(2);
    EXPECT_EQ(h.store().getString(keys::kLanguage), "english");
    EXPECT_TRUE(shown("TitleEn"));
    EXPECT_FALSE(shown("TitleFa"));
}

TEST_F(Settings, AnythingButPersianIsEnglishInBothPlaces) {
    // The comparison is case-sensitive: with a capital P this is not the value "persian", so both
    // the titles and the panel fall back to English.
    h.store().setString(keys::kLanguage, "Persian");
    openMenu();
    EXPECT_TRUE(shown("TitleEn"));
    EXPECT_FALSE(shown("TitleFa"));
    EXPECT_FALSE(shown("EnglishButton")) << "the settings panel agrees with the switch";
    EXPECT_TRUE(shown("PersianButton"));
}

TEST_F(Settings, APanelOpenedLaterShowsBothCopiesUntilTheSwitchRunsAgain) {
    h.store().setString(keys::kLanguage, "persian");
    openMenu();
    h.object("TitleFa");  // present
    for (SceneObject* o : h.engine().allObjects())
        if (o->name() == "LaterPanel") o->setActive(true);
    EXPECT_TRUE(shown("LaterEn") && shown("LaterFa"));
    // Opening the panel does not run the switch by itself. This call hides the English copy now
    // that the children can be reached.
    LanguageScript::SetLanguageStatic();
    EXPECT_FALSE(shown("LaterEn"));
    EXPECT_TRUE(shown("LaterFa"));
}

TEST_F(Settings, EachToggleTwiceReturnsToWhereItStarted) {
    struct Case {
        void (NotificationScript::*press)();
        int32_t GlobalControl::*flag;
        const char* tick;
    };
    const Case cases[] = {{&NotificationScript::SoundButton, &GlobalControl::sound, "SoundTick"},
                          {&NotificationScript::MusicButton, &GlobalControl::music, "MusicTick"},
                          {&NotificationScript::VibrateButton, &GlobalControl::vibration, "VibreTick"},
                          {&NotificationScript::NotifHandler, &GlobalControl::notification, "NotifTick"}};
    auto& ns = openMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        (ns.*c.press)();
        // The flags are inverted: 1 means off and hides the tick, 0 means on and shows it.
        EXPECT_EQ(global().*c.flag, 1);
        EXPECT_FALSE(shown(c.tick));
        (ns.*c.press)();
        EXPECT_EQ(global().*c.flag, 0);
        EXPECT_TRUE(shown(c.tick));
    }
}

TEST_F(Settings, MusicPausesAndResumesAtTheSamePoint) {
    auto& ns = openMenu();
    AudioPlayer& music = *h.object("Music").get<AudioPlayer>();
    ASSERT_TRUE(music.isPlaying());
    h.seconds(2);
    ns.MusicButton();
    EXPECT_EQ(global().music, 1);
    EXPECT_FALSE(music.isPlaying());
    // After two seconds of play the position must be past 1.9, which leaves room for frame
    // rounding. The three paused seconds must not add to it.
    const float at = music.playbackTime();
    EXPECT_GT(at, 1.9f);
    h.seconds(3);
    ns.MusicButton();
    EXPECT_EQ(global().music, 0);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.playbackTime(), at);
    EXPECT_EQ(music.started.size(), 1u) << "resumed, not restarted";
}

TEST_F(Settings, MusicOffAtStartStaysSilentUntilSwitchedOn) {
    // The stored 1 means music off, so the first press switches it on.
    h.store().setInt(keys::kMusic, 1);
    auto& ns = openMenu();
    AudioPlayer& music = *h.object("Music").get<AudioPlayer>();
    EXPECT_FALSE(music.isPlaying());
    ns.MusicButton();
    EXPECT_TRUE(music.isPlaying());
}

}  // namespace
