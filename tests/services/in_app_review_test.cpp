/*
 * Tests the review button against a scripted review service. A test builds a scene, presses
 * PopupReview or lets the flow start by itself, then completes the request and the launch by hand,
 * with a frame after each so the component can react. The results are read from the saved coins,
 * the service's call counts and the flow token, which is held while a launched dialog is still
 * open.
 */
#include "services/in_app_review.h"

#include <gtest/gtest.h>

#include "core/saved_keys.h"
#include "harness.h"
#include "platform/registry.h"
#include "platform/test_review.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

class ReviewButton : public ::testing::Test {
protected:
    void SetUp() override { h.engine().services().provide<ReviewService>(review); }

    // The about panel: the review component with its badge, set as scene content sets it.
    InAppReview& scene(bool popupAtStart = false) {
        // Both fields are set inside the builder, before the first frame starts the component.
        // PopupAtStart has to be in place by then, as it decides whether that start opens a flow.
        h.scene([&](Engine& e) {
            SceneObject& badge = e.create("Badge");
            auto& r = e.create("Review").add<InAppReview>();
            const TypeInfo* type = Registry::instance().find("InAppReview");
            EXPECT_EQ(type->field("BonusImage")->set(r, Value(&badge)), "");
            EXPECT_EQ(type->field("PopupAtStart")->set(r, Value(popupAtStart)), "");
            component = &r;
        });
        h.frame();
        return *component;
    }
    void press() { EXPECT_EQ(h.engine().call(*component, "PopupReview"), ""); }

    // Declared before h, so the harness and its engine are destroyed first, while the service they
    // were given still exists.
    ScriptedReview review;
    Harness h;
    InAppReview* component = nullptr;
};

// Starting from 5 coins, the first press gives 5 + 10 = 15. The second must leave the 15 alone and
// still send a new request.
TEST_F(ReviewButton, FirstPressGivesTheBonusOnceAndEveryPressAsksForTheDialog) {
    h.store().setInt(keys::kTotalCoins, 5);
    scene();
    SceneObject& badge = h.object("Badge");
    press();
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 15);
    EXPECT_EQ(h.store().getInt(keys::kReview), 1);
    EXPECT_FALSE(badge.activeSelf());
    EXPECT_EQ(review.shared->requestCount, 1);
    review.finishRequest();
    h.frame();
    EXPECT_EQ(review.shared->launchCount, 1);
    EXPECT_TRUE(component->flowTokenHeld());
    review.finishLaunch();
    h.frame();
    EXPECT_FALSE(component->flowTokenHeld());

    press();
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 15);
    EXPECT_EQ(review.shared->requestCount, 2);
    EXPECT_EQ(review.clients, 3);  // one at start, one per flow
}

TEST_F(ReviewButton, AFailedRequestShowsNothing) {
    scene();
    press();
    review.finishRequest(-100);
    h.seconds(1);
    EXPECT_EQ(review.shared->launchCount, 0);
    EXPECT_FALSE(component->flowTokenHeld());
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 10);  // the bonus was given before the request
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(ReviewButton, TheFlowStartsByItselfWhenTheSceneSaysSo) {
    scene(true);
    EXPECT_EQ(review.shared->requestCount, 1);
    EXPECT_EQ(h.store().getInt(keys::kReview), 0);  // no bonus without a press
    // A second harness leaves PopupAtStart at its default, which is off: the component still
    // creates its one client at start but requests nothing.
    Harness quiet;
    ScriptedReview other;
    quiet.engine().services().provide<ReviewService>(other);
    quiet.scene([](Engine& e) { e.create("Review").add<InAppReview>(); });
    quiet.frame();
    EXPECT_EQ(other.shared->requestCount, 0);
    EXPECT_EQ(other.clients, 1);
}

// Two flows overlap. Launches end in the order they were made, so the first finishLaunch belongs
// to the older flow; clearing the token there would drop the one the newer flow still needs.
TEST_F(ReviewButton, AnOlderFlowEndingLeavesTheNewerFlowsToken) {
    scene();
    press();
    review.finishRequest();
    h.frame();
    press();
    review.finishRequest();
    h.frame();
    review.finishLaunch();  // the first flow ends
    h.frame();
    EXPECT_TRUE(component->flowTokenHeld());
    review.finishLaunch();
    h.frame();
    EXPECT_FALSE(component->flowTokenHeld());
}

TEST_F(ReviewButton, WithoutAServiceOrBadgeThePressStillPays) {
    Harness bare;
    InAppReview* r = nullptr;
    bare.scene([&](Engine& e) { r = &e.create("Review").add<InAppReview>(); });
    bare.frame();
    EXPECT_EQ(bare.engine().call(*r, "PopupReview"), "");
    EXPECT_EQ(bare.store().getInt(keys::kTotalCoins), 10);
    EXPECT_TRUE(bare.log().contains("InAppReview on \"Review\": no BonusImage to hide"));
    EXPECT_TRUE(bare.log().contains("InAppReview: no review service; the rating dialog cannot be asked for"));
}

}  // namespace
