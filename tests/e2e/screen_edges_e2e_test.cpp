// What the built-in content shows at the edges of the screen: the banner's
// room only where a banner is shown (the board takes it elsewhere), the first
// note in the words of the device, and a chapter intro that plays before its
// first level once and again only when asked for from its level grid.
#include <gtest/gtest.h>

#include <string>

#include "core/global_control.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "menus/ui_manager.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/saved_data.h"
#include "platform/test_ads.h"
#include "real_content.h"

using namespace zubo;

namespace {

using e2e::library;

HeadlessOptions screen(bool touch) {
    HeadlessOptions o;
    o.screen = {390, 844};
    o.screen.touch = touch;
    return o;
}

void load(HeadlessHost& host, int index) {
    host.engine().setSceneList(library().sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(index));
    host.frames(3);
}

// Active or not.
SceneObject& object(HeadlessHost& host, const std::string& name) {
    for (SceneObject* o : host.engine().allObjects())
        if (o->name() == name) return *o;
    ADD_FAILURE() << "no " << name;
    return host.engine().create(name);
}

TEST(ScreenEdges, TheBannersRoomGoesToTheBoardWhereNoBannerIsShown) {
    const float levelsButton = 170, fitBottom = 250, band = 80;  // frame_ray.json
    struct Case {
        const char* what;
        bool service, banner;
    };
    for (const Case c : {Case{"no ad service", false, false}, Case{"ads without a banner", true, false},
                         Case{"a banner", true, true}}) {
        SCOPED_TRACE(c.what);
        HeadlessHost host(screen(true));
        ScriptedAdvertising ads;
        ads.banner = c.banner;
        if (c.service) host.engine().services().provide<Advertising>(ads);
        for (int index : {5, 30, 21}) {  // a ray level, a grid level, the jungle boss's arena
            load(host, index);
            SceneObject& banner = object(host, "Banner");
            EXPECT_TRUE(banner.activeSelf()) << "the result pop-up still finds it to hide";
            for (Sprite* s : banner.getAllInChildren<Sprite>(true)) EXPECT_EQ(s->shown, c.banner) << s->object().name();
            const float lower = c.banner ? 0 : band;
            EXPECT_FLOAT_EQ(object(host, "Menu Button").transform().localPosition().y, levelsButton - lower);
            const float fit = Camera::main()->fitBottom;
            EXPECT_FLOAT_EQ(fit, (index == 21 ? 240 : fitBottom) - lower) << index;
        }
    }
}

TEST(ScreenEdges, TheFirstNoteNamesTheKeysOnlyWhereThereAreKeys) {
    struct Case {
        bool touch;
        const char *en, *fa;
    };
    for (const Case c : {Case{false, "Swipe or press an arrow key: ", "بکشید یا یک کلید"},
                         Case{true, "Swipe: Blue slides", "بکشید: آبی"}}) {
        HeadlessHost host(screen(c.touch));
        load(host, 1);
        EXPECT_EQ(object(host, "Note En").get<TextLabel>()->text.rfind(c.en, 0), 0u)
            << object(host, "Note En").get<TextLabel>()->text;
        EXPECT_EQ(object(host, "Note Fa").get<TextLabel>()->text.rfind(c.fa, 0), 0u)
            << object(host, "Note Fa").get<TextLabel>()->text;
    }
}

TEST(ScreenEdges, AChapterIntroPlaysOnceAndAgainOnlyFromItsButton) {
    HeadlessHost host(screen(true));
    host.store().setInt(keys::kLife, 10);
    load(host, 0);
    const int menu = host.engine().sceneIndexOf("Chapter1LevelsMenu");
    auto ui = [&] { return object(host, "UI").get<UImanager>(); };
    auto life = [] { return GlobalControl::Instance ? GlobalControl::Instance->life : -1; };
    auto playing = [&](const std::string& name) { return object(host, name).get<VideoPlayer>()->playing(); };

    // The first time: the intro, then level 1 for a heart.
    load(host, menu);
    ui()->LoadScene1();
    EXPECT_TRUE(object(host, "Intro Panel").activeSelf());
    EXPECT_TRUE(playing("Intro"));
    host.run(5);
    EXPECT_EQ(host.engine().activeSceneIndex(), 1);
    EXPECT_EQ(host.store().getInt(keys::chapterIntroSeen(1)), 1);
    const int afterFirst = life();

    // Then level 1 starts at once, for a heart as before.
    load(host, menu);
    ui()->LoadScene1();
    EXPECT_FALSE(object(host, "Intro Panel").activeSelf());
    EXPECT_FALSE(playing("Intro"));
    host.frames(2);
    EXPECT_EQ(host.engine().activeSceneIndex(), 1);
    EXPECT_EQ(life(), afterFirst - 1);

    // The grid's button shows it again, for no heart and starting nothing; Close ends it.
    load(host, menu);
    const int before = life();
    object(host, "Intro Button").get<Button>()->click();
    host.frames(2);
    EXPECT_TRUE(object(host, "Intro Again Panel").activeSelf());
    EXPECT_TRUE(playing("Intro Again"));
    object(host, "Intro Close").get<Button>()->click();
    host.frames(2);
    EXPECT_FALSE(object(host, "Intro Again Panel").activeSelf());
    EXPECT_FALSE(playing("Intro Again"));
    // Played to its end, it closes by itself.
    object(host, "Intro Button").get<Button>()->click();
    host.run(5);
    EXPECT_FALSE(object(host, "Intro Again Panel").activeSelf());
    EXPECT_EQ(host.engine().activeSceneName(), "Chapter1LevelsMenu");
    EXPECT_EQ(life(), before);
}

}  // namespace
