// Drawing between physics steps: what the steps move is drawn smoothly at any
// refresh rate, while what is placed is drawn where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "harness.h"
#include "hosts/headless/view.h"
#include "platform/media.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

// Slides right at a constant speed, moved in physics steps as glides are.
class StepSlider : public Component {
public:
    float speed = 3;  // units per second of game time
    void start() override { startRoutine(Slide()); }
    Routine Slide() {
        for (;;) {
            co_await nextPhysicsStep();
            transform().translate({speed * time().fixedDeltaTime, 0, 0});
        }
    }
};

// Each way of putting an object somewhere that is not motion, done once on
// the 10th physics step or the frame after it.
enum class Placing { TeleportInAStep, SetInAFrame, MadeInAStep };

class Placer : public Component {
public:
    Placing how = Placing::TeleportInAStep;
    Ref<SceneObject> made;
    void fixedUpdate() override {
        if (++steps_ != 10) return;
        if (how == Placing::TeleportInAStep) engine().physics().teleport(object(), {7, 0, 0});
        if (how == Placing::MadeInAStep) made = &engine().instantiate(object(), {7, 0, 0}, 0);
    }
    void update() override {
        if (how == Placing::SetInAFrame && steps_ == 10 && !done_) {
            transform().setPosition({7, 0, 0});
            done_ = true;
        }
    }

private:
    int steps_ = 0;
    bool done_ = false;
};

}  // namespace

ZUBO_COMPONENT(StepSlider, reg.field("speed", &StepSlider::speed))
ZUBO_COMPONENT(Placer)

namespace {

TEST(DrawnMotion, ASlideAdvancesEvenlyOnEveryDrawnFrameAtAnyRefreshRate) {
    for (int hz : {60, 120, 144}) {
        SCOPED_TRACE(hz);
        HeadlessOptions options;
        options.frameSeconds = 1.0 / hz;
        Harness h(options);
        h.scene([](Engine& e) {
            auto& cam = e.create("Camera");
            cam.add<Camera>();
            cam.add<StepSlider>();
            auto& o = e.create("Slider");
            o.add<StepSlider>();
            auto& hand = e.create("Hand", &o);
            hand.transform().setLocalPosition({0.5f, 0, 0});
        });
        h.seconds(0.1);
        const Transform& slider = h.object("Slider").transform();
        const Transform& hand = h.object("Hand").transform();
        std::vector<float> drawn, onScreen;
        for (int i = 0; i < hz / 2; ++i) {
            h.frame();
            drawn.push_back(slider.drawnPosition().x);
            // Never more than the last step behind the game, never ahead of it.
            EXPECT_LE(drawn.back(), slider.position().x + 1e-5f);
            EXPECT_GE(drawn.back(), slider.position().x - 3 * 0.02f - 1e-5f);
            EXPECT_NEAR(hand.drawnPosition().x, drawn.back() + 0.5f, 1e-5f);
            // The camera slides with it, so on the screen it stands still.
            onScreen.push_back(designPosition(View::drawnOf(h.engine()), h.object("Slider")).x);
        }
        std::vector<float> advance;
        for (size_t i = 1; i < drawn.size(); ++i) advance.push_back(drawn[i] - drawn[i - 1]);
        const auto [least, most] = std::minmax_element(advance.begin(), advance.end());
        EXPECT_GT(*least, 0) << "a drawn frame stood still or went back";
        EXPECT_LE(*most, *least * 1.1f) << "uneven advances: " << *least << " to " << *most;
        const auto [left, right] = std::minmax_element(onScreen.begin(), onScreen.end());
        EXPECT_NEAR(*left, *right, 0.01f);
    }
}

TEST(DrawnMotion, WhatIsPlacedIsDrawnWhereItIsFromTheFrameItIsPlaced) {
    for (Placing how : {Placing::TeleportInAStep, Placing::SetInAFrame, Placing::MadeInAStep}) {
        SCOPED_TRACE(int(how));
        Harness h;
        h.scene([&](Engine& e) {
            auto& o = e.create("Piece");
            o.add<StepSlider>();
            o.add<Placer>().how = how;
        });
        auto& placer = *h.object("Piece").get<Placer>();
        bool seen = false;
        for (int i = 0; i < 30; ++i) {
            h.frame();
            const Transform& t = placer.made ? placer.made->transform() : placer.transform();
            if (t.position().x < 7) continue;
            // It slides on from 7 in the steps after, drawn between them again;
            // in the frame it lands it is drawn there, not on the way.
            if (!seen) {
                EXPECT_FLOAT_EQ(t.drawnPosition().x, t.position().x);
            }
            EXPECT_GE(t.drawnPosition().x, 7 - 1e-5f);
            seen = true;
        }
        EXPECT_TRUE(seen);
    }
}

TEST(DrawnMotion, AGameFrozenByAStepIsDrawnWhereItStands) {
    Harness h;
    h.scene([](Engine& e) { e.create("Slider").add<StepSlider>(); });
    h.frames(10);
    const Transform& t = h.object("Slider").transform();
    EXPECT_LT(t.drawnPosition().x, t.position().x);  // between the steps while it runs
    h.engine().setTimeScale(0);
    h.frame();
    EXPECT_FLOAT_EQ(t.drawnPosition().x, t.position().x);
}

}  // namespace
