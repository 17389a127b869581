// The screen of any shape: the design rectangle grows instead of bars, objects
// keep to their edges (and out of a notch), backdrops stretch, a board fills
// the space between the interface's bands, and the back key presses the
// top-most back button on the screen.
#include <gtest/gtest.h>

#include "harness.h"
#include "hosts/headless/view.h"
#include "platform/media.h"

namespace zubo {
namespace {

using testing::Harness;

// The smaller of width/1080 and height/1920 sets the scale, and the other side of the design
// grows. A 390x844 screen scales by 390/1080 = 0.361, so the height becomes 844/0.361 = 2337.23. A
// 1280x800 screen scales by 800/1920 = 0.417, so the width becomes 3072. An empty screen falls
// back to the reference size.
TEST(View, TheDesignKeepsTheReferenceWholeAndGrowsWithTheScreen) {
    struct Case {
        ScreenSize screen;
        Vec2 design;
    } cases[] = {
        {{1080, 1920}, {1080, 1920}}, {{540, 960}, {1080, 1920}},  {{360, 640}, {1080, 1920}},
        {{390, 844}, {1080, 2337.2307f}}, {{412, 915}, {1080, 2398.5437f}}, {{768, 1024}, {1440, 1920}},
        {{1280, 800}, {3072, 1920}},     {{0, 0}, {1080, 1920}},
    };
    for (const auto& c : cases) {
        View v = View::of(c.screen, nullptr);
        EXPECT_NEAR(v.design.x, c.design.x, 0.01f) << c.screen.width << "x" << c.screen.height;
        EXPECT_NEAR(v.design.y, c.design.y, 0.01f) << c.screen.width << "x" << c.screen.height;
        // The empty screen has no pixels to map back to, so only its design size is checked.
        if (c.screen.width > 0) {
            EXPECT_NEAR(v.design.x * v.screenPixels, float(c.screen.width), 0.01f);
        }
    }
}

TEST(View, AnchoredObjectsKeepToTheirEdgeOutsideTheNotchAndBackdropsStretch) {
    HeadlessOptions o;
    o.screen = {390, 844, 0, 47, 0, 34};  // a phone with a notch and a home bar
    Harness h(o);
    h.scene([](Engine& e) {
        auto& canvas = e.create("Canvas");
        canvas.add<Canvas>();
        auto& top = e.create("Top", &canvas);
        // Placed 130 below the top of the 1920-high reference; anchored to the top, it must keep
        // that distance from the usable edge on a taller screen.
        top.transform().setLocalPosition({110, 1790});
        top.add<ScreenAnchor>().anchor = {0, 1};
        auto& child = e.create("Child", &top);
        child.transform().setLocalPosition({10, 0});
        auto& bottom = e.create("Bottom", &canvas);
        bottom.transform().setLocalPosition({540, 150});
        bottom.add<ScreenAnchor>().anchor = {0.5f, 0};
        auto& middle = e.create("Middle", &canvas);
        middle.transform().setLocalPosition({540, 960});
        auto& back = e.create("Back", &canvas);
        back.transform().setLocalPosition({540, 960});
        back.add<ScreenAnchor>().fill = true;
    });
    h.frame();
    View v = View::of(h.engine());
    // The insets are given in screen pixels, so they are divided by the scale before they are
    // compared with design positions: 47 becomes about 130.15 and 34 about 94.15.
    const float notch = 47 / v.screenPixels, bar = 34 / v.screenPixels;
    // The slack is the height gained over the reference, here 2337.23 - 1920 = 417.23. Top
    // therefore lands at 1790 + 417.23 - 130.15 = 2077.08.
    const float slack = v.design.y - 1920;
    EXPECT_NEAR(designPosition(v, h.object("Top")).y, 1790 + slack - notch, 0.01f);
    EXPECT_NEAR(designPosition(v, h.object("Top")).x, 110, 0.01f);
    // The child has no anchor of its own: its 10 is added to the parent's 110.
    EXPECT_NEAR(designPosition(v, h.object("Child")).x, 120, 0.01f) << "children go with their anchored parent";
    EXPECT_NEAR(designPosition(v, h.object("Bottom")).y, 150 + bar, 0.01f);
    // An unanchored object takes half the slack: 960 + 208.6 is the middle of 2337.23. The notch
    // and the bar do not move it.
    EXPECT_NEAR(designPosition(v, h.object("Middle")).y, v.design.y / 2, 0.01f) << "unanchored: centred";
    EXPECT_NEAR(designPosition(v, h.object("Back")).y, v.design.y / 2, 0.01f);
    // A filling object is stretched by 2337.23/1920, about 1.217, while an unanchored one keeps
    // its size.
    EXPECT_NEAR(designStretch(v, h.object("Back")).y, v.design.y / 1920, 0.001f);
    EXPECT_EQ(designStretch(v, h.object("Middle")).y, 1);
}

TEST(View, ABandAlongTheBottomSpansTheWidthOfEveryShapeAboveTheHomeBar) {
    // The phone is as narrow as the reference and tests only the bottom inset. The two wider
    // shapes test the stretch: 3072/1080 = 2.84 and 1440/1080 = 1.33.
    for (ScreenSize s : {ScreenSize{390, 844, 0, 47, 0, 34}, ScreenSize{1280, 800}, ScreenSize{768, 1024}}) {
        HeadlessOptions o;
        o.screen = s;
        Harness h(o);
        h.scene([](Engine& e) {
            auto& canvas = e.create("Canvas");
            canvas.add<Canvas>();
            auto& band = e.create("Band", &canvas);
            band.transform().setLocalPosition({540, 40});
            auto& a = band.add<ScreenAnchor>();
            a.anchor = {0.5f, 0};
            a.fillWidth = true;
        });
        h.frame();
        View v = View::of(h.engine());
        const std::string screen = std::to_string(s.width) + "x" + std::to_string(s.height);
        EXPECT_NEAR(designPosition(v, h.object("Band")).x, v.design.x / 2, 0.01f) << screen;
        // Only the inset raises the band: 40 + 94.15 on the phone, and plain 40 on the screens
        // without one.
        EXPECT_NEAR(designPosition(v, h.object("Band")).y, 40 + s.safeBottom / v.screenPixels, 0.01f) << screen;
        EXPECT_NEAR(designStretch(v, h.object("Band")).x, v.design.x / 1080, 0.001f) << screen << ": edge to edge";
        EXPECT_EQ(designStretch(v, h.object("Band")).y, 1) << screen << ": its own height";
    }
}

TEST(View, ABoardFillsTheSpaceBetweenTheBandsOnEveryShape) {
    // The phone and the 768x1024 screen are limited by width (1080/10.8 = 100 and 1440/10.8 =
    // 133.3 per unit), the 1280x800 screen by height (1350/8.8 = 153.4), so both limits are
    // covered.
    for (ScreenSize s : {ScreenSize{390, 844}, ScreenSize{1280, 800}, ScreenSize{768, 1024}}) {
        Harness h([&] {
            HeadlessOptions o;
            o.screen = s;
            return o;
        }());
        h.scene([](Engine& e) {
            auto& c = e.create("Main Camera");
            c.setTag("MainCamera");
            c.transform().setPosition({4.5f, 3.5f, -10});
            auto& cam = c.add<Camera>();
            cam.fitArea = {10.8f, 8.8f};
            cam.fitTop = 330;
            cam.fitBottom = 240;
        });
        h.frame();
        View v = View::of(h.engine());
        const float w = 10.8f * v.pixelsPerUnit, ht = 8.8f * v.pixelsPerUnit;
        EXPECT_LE(w, v.design.x + 0.01f);
        // 570 is the sum of the two bands, 330 + 240, which the board must leave free.
        EXPECT_LE(ht, v.design.y - 570 + 0.01f);
        EXPECT_TRUE(std::abs(w - v.design.x) < 0.01f || std::abs(ht - (v.design.y - 570)) < 0.01f)
            << s.width << "x" << s.height << ": the board touches one pair of sides";
        // The camera's centre lands midway between the bands, not mid-screen. As the top band is
        // 90 taller, that is 45 below the middle of the screen.
        EXPECT_NEAR(v.toDesign({4.5f, 3.5f}).y, 240 + (v.design.y - 570) / 2, 0.01f);
    }
}

TEST(BackKey, PressesTheTopMostBackButtonOnTheScreenAndTakesTheKey) {
    Harness h;
    int pause = 0, resume = 0, away = 0;
    h.scene([&](Engine& e) {
        auto& canvas = e.create("Canvas");
        canvas.add<Canvas>();
        // Each button counts its own clicks through a reference to a counter declared outside the
        // scene, so the counters must outlive the harness's use of the buttons.
        auto make = [&](const char* name, Vec2 at, int order, int& count) {
            auto& o = e.create(name, &canvas);
            o.transform().setLocalPosition({at.x, at.y});
            o.add<Sprite>().sortingOrder = order;
            auto& b = o.add<Button>();
            b.backKey = true;
            b.onClick.add([&count] { ++count; });
            return &o;
        };
        make("Pause", {110, 1790}, 40, pause);
        make("Resume", {540, 1290}, 305, resume)->setActive(false);
        // It has the highest sorting order of the three, so a choice by order alone would press
        // it.
        make("Waiting", {540, 3000}, 900, away);  // a panel above the screen
    });
    h.frame();
    h.tapKey(Key::Escape);
    EXPECT_EQ(pause, 1);
    EXPECT_FALSE(h.input().backHeld()) << "the button took the key";
    // Lookup by name finds active objects only, so the inactive Resume is reached as the second
    // child of Canvas, which makes the creation order above matter.
    h.object("Canvas").transform().child(1)->object().setActive(true);
    h.frame();
    h.tapKey(Key::Escape);
    EXPECT_EQ(resume, 1) << "the open panel's button is on top";
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(away, 0) << "a panel off the screen is not open";
}

}  // namespace
}  // namespace zubo
