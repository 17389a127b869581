/*
 * Checks the small display and sound helpers of the menus and the names by which scene files reach
 * the menu scripts. The screen rule is tested first as a plain function and then through a camera
 * in a scene. The frame rate label is read back from the GUI calls of a single frame, and its
 * style from scene values. The last test asks the type registry for each script, its fields and
 * its operations.
 */
#include "menus/frame_handler.h"
#include "menus/sound_play_script.h"
#include "menus/tablet_screen_size_solver.h"
#include "menus/test_compression.h"

#include "menu_fixture.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

// The width over the height is rounded to one decimal and must give 1.6. So 1649 by 1000 still
// counts while 1651 by 1000 becomes 1.7, an upright 1000 by 1600 gives 0.6, and a zero side is
// refused.
TEST(ScreenRule, SixteenByTenAtOneDecimalPlaceWithHalvesToEven) {
    struct Case {
        int width, height;
        bool widen;
    };
    const Case cases[] = {
        {1600, 1000, true}, {1280, 800, true},  {2560, 1600, true}, {1600, 900, false},  {1920, 1080, false},
        {1650, 1000, true},   // 1.65: the half goes down to the even 1.6
        {1550, 1000, true},   // 1.55: up to the even 1.6
        {1750, 1000, false},  // 1.75 goes to 1.8
        {1649, 1000, true},   {1651, 1000, false}, {1000, 1600, false}, {0, 0, false},
        {1600, 0, false},     {0, 1000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabletScreenSizeSolver::isSixteenByTen(c.width, c.height), c.widen) << c.width << "x" << c.height;
}

TEST(ScreenRule, WidensTheMainCameraOnce) {
    for (auto [screen, want] : {std::pair{ScreenSize{1600, 1000}, 5.55f}, {ScreenSize{1600, 900}, 5.0f}}) {
        HeadlessOptions options;
        options.screen = screen;
        Harness h(options);
        h.scene([](Engine& e) {
            auto& cam = e.create("Main Camera");
            cam.setTag("MainCamera");
            cam.add<Camera>();
            e.create("Solver").add<TabletScreenSizeSolver>();
        });
        // Several frames run so that a solver widening the camera again at each one would
        // overshoot 5.55. The 16:9 screen keeps the size of 5.
        h.frames(3);
        EXPECT_FLOAT_EQ(h.object("Main Camera").get<Camera>()->orthographicSize, want) << screen.width;
    }
}

TEST(FrameRateLabel, ShowsOneOverTheFrameTime) {
    HeadlessOptions options;
    options.frameSeconds = 0.02;
    Harness h(options);
    h.scene([](Engine& e) {
        auto& f = e.create("Fps").add<FrameHandler>();
        f.offset = {10, 20, 0};
        f.size = {200, 40, 0};
        f.style.fontSize = 30;
    });
    EXPECT_EQ(h.time().targetFrameRate, 60);
    // Drops what earlier frames drew, so exactly one label is left to check. At 0.02 s a frame the
    // rate is 1 / 0.02 = 50.
    h.gui().clear();
    h.frame();
    ASSERT_EQ(h.gui().labels().size(), 1u);
    const auto& label = h.gui().labels()[0];
    EXPECT_EQ(label.text, "fps: 50");
    EXPECT_EQ(label.rect, (Rect{10, 20, 200, 40}));
    EXPECT_FLOAT_EQ(label.style.fontSize, 30);

    h.engine().setTimeScale(0);  // frozen: the real frame time still tells the rate
    h.gui().clear();
    h.frame();
    EXPECT_EQ(h.gui().labels().back().text, "fps: 50");
    // A frame time of zero gives 0 in place of a division, and 1 / 0.03 = 33.3 is shown as 33.
    EXPECT_EQ(FrameHandler::label(0), "fps: 0");
    EXPECT_EQ(FrameHandler::label(0.03f), "fps: 33");
}

// read returns an error text, which is empty when the value was taken. A bare number in place of
// the map and a font size given as text are both refused.
TEST(FrameRateLabel, StyleIsSceneContent) {
    GuiStyle style;
    Value v = Value::Map{{"fontSize", 18}, {"color", "#ff0000"}};
    EXPECT_EQ(FieldCodec<GuiStyle>::read(v, style), "");
    EXPECT_FLOAT_EQ(style.fontSize, 18);
    EXPECT_FLOAT_EQ(style.color.g, 0);
    EXPECT_NE(FieldCodec<GuiStyle>::read(Value(3), style), "");
    EXPECT_NE(FieldCodec<GuiStyle>::read(Value::Map{{"fontSize", "big"}}, style), "");
}

class Sounds : public MenuTest {};

// The setting is inverted: 1 silences the click and 0 lets it play. It is read at each call, so a
// change works on the next click without reloading the scene.
TEST_F(Sounds, PlaySoundObeysTheSoundSetting) {
    startGlobal(10);
    h.scene([](Engine& e) {
        auto& o = e.create("Click");
        o.add<AudioPlayer>().clip = "button";
        o.add<SoundPlayScript>();
        e.create("Nothing").add<TestCompression>();
    });
    h.frame();
    auto& click = *h.object("Click").get<SoundPlayScript>();
    AudioPlayer& audio = *h.object("Click").get<AudioPlayer>();
    global().sound = 1;
    click.PlaySound();
    EXPECT_TRUE(audio.started.empty());
    global().sound = 0;
    click.PlaySound();
    EXPECT_EQ(audio.started.size(), 1u);
}

// Scenes refer to scripts, fields and operations by text, so renaming one in the code would break
// them without a compile error. Types with an empty list just have to be registered.
TEST(Registry, SceneContentFindsTheMenusByTheirNames) {
    struct Case {
        const char* type;
        std::vector<const char*> names;  // fields and operations the scenes bind
    };
    const Case cases[] = {
        {"MainMenuAnimations", {"Chapters", "ns", "AlaskaOpen", "HeartPurchaseCheck", "MyEscapeURL"}},
        {"ChaptersMenuAd", {"AdPanel", "HeartAddedTextFa", "OpenAdPanel"}},
        {"UImanager", {"vp1", "panel", "LoadScene", "OnChapter2VideoFinished", "OnChapter3VideoSkipped"}},
        {"PlayVideoClip", {"panel", "StopVideoAfterEnd"}},
        {"LvlLockHandler", {"Levels", "currentChapter"}},
        {"ChapterStarScript", {"chapter3starEn", "chapter2Need", "is3Open"}},
        {"DailyRewardScript", {"timer", "coinRewardAmount", "rewardButton", "DailyRewardButton"}},
        {"FortuneWheel", {"chances", "FWanim", "spinButton", "AddCoin", "CloseFW"}},
        {"NotificationScript", {"mh", "persianButton", "NotifHandler"}},
        {"LanguageScript", {"SetLanguage"}},
        {"FrameHandler", {"offset", "size", "style"}},
        {"MusicHandler", {"music"}},
        {"SoundPlayScript", {"PlaySound"}},
        {"TabletScreenSizeSolver", {}},
        {"TestCompression", {}},
    };
    for (const auto& c : cases) {
        const TypeInfo* t = Registry::instance().find(c.type);
        // Stops the test at an unknown type, because the loop below uses the pointer.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* n : c.names) {
            // This name is listed to prove the opposite: it must be found neither as a field nor
            // as an operation, so the expected result is turned round for it.
            const bool privateHelper = std::string(n) == "MyEscapeURL";
            EXPECT_EQ(t->field(n) != nullptr || t->operation(n) != nullptr, !privateHelper) << c.type << "." << n;
        }
    }
}

}  // namespace
