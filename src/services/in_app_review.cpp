/*
 * Pays a one-time bonus and runs the rating dialog as a routine: get a flow token, wait, launch
 * with it, wait. A press begins that routine, and so does start() when PopupAtStart is set, but
 * only the press touches the saved flag and the coins. Flows may overlap, so each keeps its client
 * and token in locals.
 */
#include "services/in_app_review.h"

#include "core/coins.h"
#include "core/saved_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_data.h"

namespace zubo {

namespace {
constexpr int32_t kReviewBonus = 10;
}

InAppReview::InAppReview(const InAppReview& o) : Component(o), BonusImage(o.BonusImage), PopupAtStart(o.PopupAtStart) {}

void InAppReview::start() {
    if (auto* service = engine().services().get<ReviewService>()) _reviewManager = service->createClient();
    if (PopupAtStart) startRoutine(Review());
}

void InAppReview::PopupReview() {
    SavedData& store = engine().services().store();
    if (store.getInt(keys::kReview, 0) == 0) {
        // Any value but 0 counts as paid, so later presses skip this block and only start the
        // routine.
        store.setInt(keys::kReview, 1);
        coins::add(store, kReviewBonus);
        if (SceneObject* badge = BonusImage.get())
            badge->setActive(false);
        else
            engine().services().log().error("InAppReview on \"" + object().name() + "\": no BonusImage to hide");
    }
    startRoutine(Review());
}

Routine InAppReview::Review() {
    ++flowsStarted_;
    auto* service = engine().services().get<ReviewService>();
    if (!service) {
        engine().services().log().error("InAppReview: no review service; the rating dialog cannot be asked for");
        co_return;
    }
    // The sequence keeps its own client: a later press replaces the field, not this flow's client.
    std::shared_ptr<ReviewClient> client = service->createClient();
    _reviewManager = client;
    std::shared_ptr<ReviewFlowRequest> request = client->requestReviewFlow();
    co_await waitFor(request);
    // An error ends the flow before _playReviewInfo is written, so a token another flow put there
    // is kept.
    if (request->error != 0) co_return;
    std::shared_ptr<const ReviewFlowToken> token = request->token;
    // Held in the field only until the launch ends; flowTokenHeld() reports it meanwhile.
    _playReviewInfo = token;
    co_await waitFor(client->launchReviewFlow(token));
    // A newer flow's token stays.
    if (_playReviewInfo == token) _playReviewInfo = nullptr;
}

void InAppReview::Register(TypeRegistration<InAppReview>& reg) {
    reg.field("BonusImage", &InAppReview::BonusImage);
    reg.field("PopupAtStart", &InAppReview::PopupAtStart);
    reg.op("PopupReview", &InAppReview::PopupReview);
}

}  // namespace zubo

using zubo::InAppReview;

ZUBO_COMPONENT(InAppReview, InAppReview::Register(reg))
